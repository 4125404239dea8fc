import QtQuick
import QtTest
import Zentrik.Widgets
import Zentrik.TestSupport

// Keyboard activation of every interactive kit component: a key-down of the
// main Return or Space acts once and is consumed; the keypad's Enter, other
// keys and key releases are left to other handlers; repeats act only on the
// toggle and the navigation bar.
TestCase {
    id: testCase
    name: "KeyboardActivation"
    width: 600
    height: 400
    visible: true
    when: windowShown

    // Counts what reaches the handlers around the component.
    Component {
        id: catcherComponent
        Item {
            property int passedOn: 0
            width: 600
            height: 400
            Keys.onPressed: passedOn += 1
            Keys.onReleased: passedOn += 1
        }
    }

    Component { id: button; ZTButton { label: "Save" } }
    Component { id: dropdown; ZTDropdownCard { label: "Sound"; value: 1; options: [1, 2] } }
    Component { id: tile; ZTListTile { title: "Song" } }
    Component { id: toggle; ZTToggle {} }
    Component {
        id: navBar
        ZTNavBar { width: 400; destinations: [{ icon: "timer", label: "Metronome" }, { icon: "settings", label: "Settings" }] }
    }
    Component { id: header; ZTSectionHeader { title: "Mixer"; toggle: () => {} } }
    Component { id: liveBar; ZTLiveAccessBar { action: () => {} } }
    Component { id: stepper; ZTStepper { label: "Beats" } }

    // Each component with the signal that reports its activation and the item
    // that takes focus.
    function components() {
        return [
            { tag: "button", component: button, signal: "pressed", repeats: false },
            { tag: "dropdown", component: dropdown, signal: "activated", repeats: false },
            { tag: "list tile", component: tile, signal: "tap", repeats: false },
            { tag: "toggle", component: toggle, signal: "changed", repeats: true },
            { tag: "nav bar item", component: navBar, signal: "destinationSelected", repeats: true,
              focus: (bar) => bar.itemAt(1) },
            { tag: "section header", component: header, signal: "activated", repeats: false },
            { tag: "live access bar", component: liveBar, signal: "activated", repeats: false },
            { tag: "stepper plus", component: stepper, signal: "increment", repeats: false,
              focus: (s) => findChild(s, "stepperIncrement") },
        ]
    }

    function keyCases(repeats) {
        return [
            { key: Qt.Key_Return, modifiers: Qt.NoModifier, repeat: false, release: false, acts: true },
            { key: Qt.Key_Space, modifiers: Qt.NoModifier, repeat: false, release: false, acts: true },
            { key: Qt.Key_Enter, modifiers: Qt.KeypadModifier, repeat: false, release: false, acts: false },
            { key: Qt.Key_Return, modifiers: Qt.NoModifier, repeat: false, release: true, acts: false },
            { key: Qt.Key_Space, modifiers: Qt.NoModifier, repeat: false, release: true, acts: false },
            { key: Qt.Key_Return, modifiers: Qt.NoModifier, repeat: true, release: false, acts: repeats },
            { key: Qt.Key_Space, modifiers: Qt.NoModifier, repeat: true, release: false, acts: repeats },
            { key: Qt.Key_A, modifiers: Qt.NoModifier, repeat: false, release: false, acts: false },
        ]
    }

    SignalSpy { id: spy }

    function test_keys_data() {
        const rows = []
        for (const c of components()) {
            for (const k of keyCases(c.repeats)) {
                rows.push(Object.assign({}, c, k, {
                    tag: c.tag + " key " + k.key + (k.modifiers ? " keypad" : "") + (k.repeat ? " repeat" : "")
                         + (k.release ? " release" : "")
                }))
            }
        }
        return rows
    }

    function test_keys(data) {
        const catcher = createTemporaryObject(catcherComponent, testCase)
        const item = data.component.createObject(catcher)
        const focusItem = data.focus ? data.focus(item) : item
        spy.clear()
        spy.target = item
        spy.signalName = data.signal
        focusItem.forceActiveFocus(Qt.TabFocusReason)
        verify(focusItem.activeFocus)

        TestKeys.send(focusItem, data.key, data.modifiers, data.repeat, data.release)

        compare(spy.count, data.acts ? 1 : 0, "activations")
        compare(catcher.passedOn, data.acts ? 0 : 1, "events passed on")
        if (item._optionsSheet)
            item._optionsSheet.close()
    }

    function test_holdingTheKeyActsOnceOnATile() {
        const catcher = createTemporaryObject(catcherComponent, testCase)
        const item = tile.createObject(catcher)
        spy.clear()
        spy.target = item
        spy.signalName = "tap"
        item.forceActiveFocus(Qt.TabFocusReason)
        TestKeys.send(item, Qt.Key_Return, Qt.NoModifier, false, false)
        for (let i = 0; i < 3; ++i)
            TestKeys.send(item, Qt.Key_Return, Qt.NoModifier, true, false)
        TestKeys.send(item, Qt.Key_Return, Qt.NoModifier, false, true)
        TestKeys.send(item, Qt.Key_Space, Qt.NoModifier, false, false)
        compare(spy.count, 2)
    }

    function test_focusRingShowsOnlyForKeyboardFocus() {
        const catcher = createTemporaryObject(catcherComponent, testCase)
        const item = button.createObject(catcher)
        item.forceActiveFocus(Qt.MouseFocusReason)
        verify(item.activeFocus)
        verify(!item.visualFocus)
        item.focus = false
        item.forceActiveFocus(Qt.TabFocusReason)
        verify(item.visualFocus)
    }
}
