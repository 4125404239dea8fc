import QtQuick
import QtTest
import Zentrik.Widgets

TestCase {
    id: testCase
    name: "DropdownCard"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component {
        id: cardComponent
        ZTDropdownCard {
            width: 300
            label: "Sound"
            options: ["tock", "blip", "drum"]
            labelBuilder: (option) => "Sound " + option
        }
    }

    SignalSpy { id: spy; signalName: "changed" }

    function openCard(value) {
        const card = createTemporaryObject(cardComponent, testCase, { value: value })
        spy.clear()
        spy.target = card
        mouseClick(card)
        tryVerify(() => card._optionsSheet && card._optionsSheet.opened)
        return card
    }
    function row(card, index) { return findChild(card._optionsSheet.contentItem, "option" + index) }

    function test_choosingTheSelectedOptionStillReportsIt() {
        const card = openCard("blip")
        verify(row(card, 1).isCurrent)
        mouseClick(row(card, 1))
        tryVerify(() => !card._optionsSheet.visible)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "blip")
        compare(card.value, "blip")
    }

    function test_choosingAnotherOptionReportsIt() {
        const card = openCard("blip")
        mouseClick(row(card, 2))
        tryVerify(() => !card._optionsSheet.visible)
        compare(spy.signalArguments[0][0], "drum")
    }

    function test_dismissingReportsNothing_data() {
        return [{ tag: "Escape", escape: true }, { tag: "tap outside", escape: false }]
    }
    function test_dismissingReportsNothing(data) {
        const card = openCard("tock")
        if (data.escape)
            keyClick(Qt.Key_Escape)
        else
            mouseClick(testCase, 10, 10)
        tryVerify(() => !card._optionsSheet.visible)
        compare(spy.count, 0)
    }

    function test_valueNotAmongTheOptionsShowsItsLabelAndMarksNoRow() {
        const card = openCard("cowbell")
        compare(findChild(card, "dropdownValue").text, "Sound cowbell")
        compare(card.Accessible.name, "Sound: Sound cowbell")
        for (let i = 0; i < 3; ++i)
            verify(!row(card, i).isCurrent)
        keyClick(Qt.Key_Escape)
    }

    function test_sheetTakesAtMostHalfTheWindow() {
        const card = createTemporaryObject(cardComponent, testCase, { value: 0, options: [...Array(40).keys()] })
        mouseClick(card)
        tryVerify(() => card._optionsSheet && card._optionsSheet.opened)
        verify(card._optionsSheet.height <= testCase.height / 2)
        keyClick(Qt.Key_Escape)
    }
}
