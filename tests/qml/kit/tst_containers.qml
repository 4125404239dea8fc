import QtQuick
import QtTest
import Zentrik.Widgets
import Zentrik.TestSupport

TestCase {
    id: testCase
    name: "Containers"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component { id: headerComponent; ZTSectionHeader { width: 300; icon: "tune"; title: "Mixer" } }
    Component { id: emptyComponent; ZTEmptyState { width: 400; height: 300; title: "No songs yet" } }
    Component { id: staggeredComponent; ZTStaggeredListItem { width: 200; height: 40; Rectangle { width: 200; height: 40 } } }
    Component { id: liveComponent; Item { width: 400; height: 300; property alias bar: bar; ZTLiveAccessBar { id: bar } } }
    Component {
        id: navComponent
        ZTNavBar {
            width: 400
            destinations: [{ icon: "timer", label: "Metronome" }, { icon: "library_music", label: "Songs" }]
        }
    }

    SignalSpy { id: spy }

    function test_sectionHeaderAccessibility_data() {
        return [
            { tag: "collapsed", expanded: false, name: "Expand Mixer" },
            { tag: "expanded", expanded: true, name: "Collapse Mixer" },
        ]
    }
    function test_sectionHeaderAccessibility(data) {
        let toggles = 0
        const header = createTemporaryObject(headerComponent, testCase,
                                             { isExpanded: data.expanded, toggle: () => toggles += 1 })
        compare(findChild(header, "sectionTitle").text, "MIXER")
        compare(header.Accessible.role, Accessible.Button)
        compare(header.Accessible.name, data.name)
        verify(findChild(header, "sectionChevron").visible)
        mouseClick(header)
        compare(toggles, 1)
    }

    function test_sectionHeaderWithoutToggleIsPlainText() {
        const header = createTemporaryObject(headerComponent, testCase)
        verify(!findChild(header, "sectionChevron").visible)
        verify(header.Accessible.role !== Accessible.Button)
        compare(header.Accessible.name, "Mixer")
        compare(header.focusPolicy, Qt.NoFocus)
        spy.clear()
        spy.target = header
        spy.signalName = "activated"
        mouseClick(header)
        header.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        compare(spy.count, 0)
    }

    function test_emptyStateButtonNeedsLabelAndAction_data() {
        return [
            { tag: "label only", props: { actionLabel: "New Song" }, shown: false },
            { tag: "action only", props: { action: () => {} }, shown: false },
            { tag: "both", props: { actionLabel: "New Song", action: () => {} }, shown: true },
        ]
    }
    function test_emptyStateButtonNeedsLabelAndAction(data) {
        const empty = createTemporaryObject(emptyComponent, testCase, data.props)
        compare(findChild(empty, "emptyStateAction").visible, data.shown)
    }

    function test_emptyStateButtonCallsTheAction() {
        let calls = 0
        const empty = createTemporaryObject(emptyComponent, testCase, { actionLabel: "New Song", action: () => calls += 1 })
        mouseClick(findChild(empty, "emptyStateAction"))
        compare(calls, 1)
    }

    function test_staggeredEntranceWaitsFiftyMillisecondsPerRow() {
        const row40 = createTemporaryObject(staggeredComponent, testCase, { index: 40 })
        compare(row40.entranceDelay, 2000)
        compare(row40._progress, 0)
        row40.index = 0
        compare(row40.entranceDelay, 2000)

        const row0 = createTemporaryObject(staggeredComponent, testCase, { index: 0 })
        tryCompare(row0, "_progress", 1)
    }

    function test_navBarReportsTheSelectedItemToo() {
        const bar = createTemporaryObject(navComponent, testCase, { selectedIndex: 1 })
        spy.clear()
        spy.target = bar
        spy.signalName = "destinationSelected"
        mouseClick(bar.itemAt(1))
        mouseClick(bar.itemAt(0))
        compare(spy.count, 2)
        compare(spy.signalArguments[0][0], 1)
        compare(spy.signalArguments[1][0], 0)
        verify(bar.itemAt(1).Accessible.selected)
        verify(!bar.itemAt(0).Accessible.selected)
        compare(bar.itemAt(1).Accessible.name, "Songs")
    }

    function test_liveAccessBarIgnoresTapsWhileBusy() {
        const page = createTemporaryObject(liveComponent, testCase)
        const bar = page.bar
        let calls = 0
        let finish
        bar.action = () => { calls += 1; return new Promise((resolve) => finish = resolve) }

        compare(bar.Accessible.name, "Open live view")
        mouseClick(bar)
        verify(bar.isBusy)
        compare(bar.Accessible.name, "Saving changes\u2026")
        verify(findChild(bar, "liveAccessSpinner").visible)

        mousePress(bar)
        wait(2 * AppTheme.decorationDuration)
        compare(bar.scale, 1)
        mouseRelease(bar)
        compare(calls, 1)

        finish()
        tryCompare(bar, "isBusy", false)
        mouseClick(bar)
        compare(calls, 2)
    }

    function test_liveAccessBarReportsAFailureAndIsUsableAgain() {
        TestLog.start()
        const page = createTemporaryObject(liveComponent, testCase)
        const bar = page.bar
        let fail
        bar.action = () => new Promise((resolve, reject) => fail = reject)
        mouseClick(bar)
        fail(new Error("Could not save"))
        tryCompare(bar, "isBusy", false)
        const lines = TestLog.lines()
        compare(lines.length, 1)
        verify(lines[0].startsWith("SEVERE [Zone] Unhandled async error."), lines[0])
        verify(lines[0].includes("Could not save"), lines[0])
    }

    function test_liveAccessBarFailingAtOnceIsReportedToo() {
        TestLog.start()
        const page = createTemporaryObject(liveComponent, testCase)
        page.bar.action = () => { throw new Error("Broken") }
        mouseClick(page.bar)
        verify(!page.bar.isBusy)
        compare(TestLog.lines().length, 1)
    }
}
