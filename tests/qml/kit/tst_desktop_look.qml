import QtQuick
import QtTest
import Zentrik.Widgets

// The kit on a wide desktop window (1440 x 900): sheets stand centred at their
// widest, rows of buttons share height and baseline, a scrolling area ends
// clear of what follows it, the switch's off track stands out on cards and
// dialogs, and rows, menus and fields keep their text readable.
TestCase {
    id: testCase
    name: "DesktopLook"
    width: 1440
    height: 900
    visible: true
    when: windowShown

    Component {
        id: sheetContent
        Item {
            property var sheet
            implicitHeight: 120
        }
    }
    Component {
        id: dropdownComponent
        ZTDropdownCard { width: 300; label: "Beats Per Bar"; value: 4; options: [1, 2, 3, 4] }
    }
    Component {
        id: buttonRowComponent
        ZTButtonRow {
            ZTButton { objectName: "cancel"; variant: ZTButtonVariant.Secondary; label: "Cancel" }
            ZTButton { objectName: "save"; label: "Save" }
            ZTButton { objectName: "delete"; variant: ZTButtonVariant.Destructive; icon: "delete"; label: "Delete" }
        }
    }
    Component {
        id: scrollAreaComponent
        ZTScrollArea {
            property alias rows: column.children
            width: 400
            height: 300
            Column {
                id: column
                width: parent.width
                Repeater {
                    model: 12
                    Rectangle { width: 400; height: 48; color: AppTheme.surface }
                }
            }
        }
    }
    Component {
        id: cardWithToggleComponent
        ZTCard {
            width: 300
            ZTToggle { objectName: "offToggle"; value: false }
        }
    }
    Component {
        id: stepperComponent
        ZTStepper { label: "BPM"; value: 20; canDecrement: false }
    }
    Component {
        id: editorStepperComponent
        ZTStepper {
            value: 120
            valueEditor: ZTTextField { objectName: "valueField"; width: 120; text: "1" }
        }
    }
    Component {
        id: menuComponent
        Item {
            width: 400
            height: 60
            ZTMenuButton {
                objectName: "menuButton"
                anchors.right: parent.right
                entries: ["Export", "Rename", "Delete"]
                menuName: "rowMenu"
            }
        }
    }
    Component {
        id: tileComponent
        ZTListTile { width: 400; title: "Voice: coming\nsecond line\nthird"; subtitle: "a\r\nb" }
    }
    Component {
        id: textAreaComponent
        ZTTextArea { width: 300; label: "Voice text" }
    }

    SignalSpy { id: spy }

    function visualChild(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = visualChild(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_aSheetIsAtMost640WideAndCentred() {
        let settled = false
        ZTSheets.showZTSheet(testCase, sheetContent).then(() => { settled = true })
        let sheet = null
        tryVerify(() => (sheet = findChild(testCase, "sheet")) !== null)
        tryCompare(sheet, "opened", true)
        compare(sheet.width, AppTheme.sheetMaxWidth)
        compare(sheet.x, (1440 - 640) / 2)
        compare(sheet.y + sheet.height, 900)
        sheet.close()
        tryVerify(() => settled)
    }

    function test_aDropdownsOptionSheetIsAtMost640WideAndCentred() {
        const card = createTemporaryObject(dropdownComponent, testCase)
        card.openSheet()
        const sheet = card._optionsSheet
        tryCompare(sheet, "opened", true)
        compare(sheet.width, 640)
        compare(sheet.x, 400)
        verify(sheet.height <= 900 / 2)
        sheet.close()
        tryCompare(sheet, "opened", false)
    }

    function test_buttonsOfOneRowShareHeightAndBaseline() {
        const row = createTemporaryObject(buttonRowComponent, testCase)
        const buttons = ["cancel", "save", "delete"].map(name => findChild(row, name))
        waitForItemPolished(row)
        for (const button of buttons) {
            compare(button.height, 56, button.label)
            compare(button.y, 0, button.label)
            // The label's baseline, in the row's coordinates.
            const label = labelOf(button)
            const baseline = label.mapToItem(row, 0, label.baselineOffset).y
            fuzzyCompare(baseline, labelBaseline(buttons[0], row), 0.5, button.label)
        }
        compare(row.height, 56)
    }
    function labelOf(button) {
        const texts = []
        collectTexts(button.contentItem, texts)
        return texts.find(text => text.text === button.label)
    }
    function collectTexts(item, found) {
        if (item.text !== undefined && item.baselineOffset !== undefined && item.font !== undefined)
            found.push(item)
        for (let i = 0; i < item.children.length; ++i)
            collectTexts(item.children[i], found)
    }
    function labelBaseline(button, row) {
        const label = labelOf(button)
        return label.mapToItem(row, 0, label.baselineOffset).y
    }

    function test_aScrollingAreaEndsClearOfWhatFollows() {
        const area = createTemporaryObject(scrollAreaComponent, testCase)
        waitForItemPolished(area)
        verify(area.scrolls)
        compare(findChild(area, "scrollAreaBar").policy, 2 /* ScrollBar.AlwaysOn */)
        verify(visualChild(area, "scrollAreaBottomEdge").visible, "the cut edge is marked")
        verify(!visualChild(area, "scrollAreaTopEdge").visible)
        area.contentY = area.contentHeight - area.height
        verify(area.atYEnd)
        verify(!visualChild(area, "scrollAreaBottomEdge").visible)
        verify(visualChild(area, "scrollAreaTopEdge").visible)
        // The last row ends `endSpace` above the area's bottom edge.
        let last = null
        for (let i = 0; i < area.rows.length; ++i) {
            if (last === null || area.rows[i].y + area.rows[i].height > last.y + last.height)
                last = area.rows[i]
        }
        const bottom = last.mapToItem(area, 0, last.height).y
        fuzzyCompare(bottom, area.height - area.endSpace, 0.5)
    }

    function test_anOffSwitchStandsOutOnCardsDialogsAndPages() {
        const card = createTemporaryObject(cardWithToggleComponent, testCase)
        const track = findChild(findChild(card, "offToggle"), "toggleTrack")
        verify(track.border.width >= 2)
        for (const backdrop of [AppTheme.surface, AppTheme.raisedSurface, AppTheme.background])
            verify(KitSupport.contrastRatio(track.border.color, backdrop) >= 3,
                   "outline against " + backdrop + ": " + KitSupport.contrastRatio(track.border.color, backdrop))
        // On, the track is filled and needs no outline.
        findChild(card, "offToggle").value = true
        compare(track.border.width, 0)
    }

    function test_theStepperSwitchesAButtonOffAtTheOwnersLimit() {
        const stepper = createTemporaryObject(stepperComponent, testCase)
        const minus = findChild(stepper, "stepperDecrement")
        const plus = findChild(stepper, "stepperIncrement")
        verify(!minus.enabled)
        compare(minus.iconColor, AppTheme.mutedText)
        verify(plus.enabled)
        compare(plus.iconColor, AppTheme.accent)
        compare(findChild(stepper, "stepperValue").text, "20")
    }

    function test_aSteppersValueCanBeItsField() {
        const stepper = createTemporaryObject(editorStepperComponent, testCase)
        verify(findChild(stepper, "valueField") !== null)
        compare(findChild(stepper, "stepperValue"), null, "one value shown: the field's")
    }

    function test_aRowMenuOpensBelowItsButtonAndReportsTheEntry() {
        const holder = createTemporaryObject(menuComponent, testCase)
        const button = findChild(holder, "menuButton")
        compare(button.iconColor, AppTheme.mutedText)
        spy.clear()
        spy.target = button
        spy.signalName = "chosen"
        mouseClick(button)
        const menu = findChild(button, "rowMenu")
        tryCompare(menu, "opened", true)
        const topLeft = button.mapToItem(null, button.width - menu.width, button.height)
        const menuItem = menu.contentItem
        const menuTopLeft = menuItem.mapToItem(null, 0, 0)
        fuzzyCompare(menuTopLeft.y, topLeft.y + menu.topPadding, 1)
        compare(menu.itemAt(1).objectName, "rowMenu-Rename")
        mouseClick(menu.itemAt(1))
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], 1)
        tryCompare(menu, "opened", false)
    }

    function test_rowsShowBrokenLinesOnOneLine() {
        const tile = createTemporaryObject(tileComponent, testCase)
        const texts = []
        collectTexts(tile.contentItem, texts)
        compare(texts[0].text, "Voice: coming second line third")
        compare(texts[1].text, "a b")
        compare(texts[0].lineCount, 1)
    }

    function test_aTextAreaShowsItsLineBreaksAndReportsOnlyTheUsersEdits() {
        const area = createTemporaryObject(textAreaComponent, testCase)
        spy.clear()
        spy.target = area
        spy.signalName = "edited"
        const oneLine = area.height
        area.text = "coming\nsecond line\nthird"
        compare(spy.count, 0, "a text from the caller is no edit")
        compare(area.lineCount, 3)
        verify(area.height > oneLine)
        area.forceActiveFocus()
        area.cursorPosition = area.length
        keyClick(Qt.Key_A)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "coming\nsecond line\nthirda")
    }

    function test_aDropdownsNaturalWidthShowsItsLabelUncut() {
        const card = createTemporaryObject(dropdownComponent, testCase, { width: 100 })
        verify(card.naturalWidth > 100)
        card.width = card.naturalWidth
        const texts = []
        collectTexts(card.contentItem, texts)
        verify(!texts[0].truncated, "label cut at its natural width")
    }
}
