import QtQuick
import QtTest
import Zentrik.Widgets

TestCase {
    id: testCase
    name: "AccentGrids"
    width: 600
    height: 600
    visible: true
    when: windowShown

    Component { id: gridComponent; ZTAccentGrid { width: 400 } }
    Component { id: expandedComponent; ZTLoopExpandedAccentGrid { width: 400 } }

    SignalSpy { id: spy; signalName: "accentChanged" }

    function test_choosingALevelReportsPositionAndLevel() {
        const grid = createTemporaryObject(gridComponent, testCase, { accents: [0, 1, 1, 2, 1] })
        spy.clear()
        spy.target = grid
        for (let i = 0; i < 5; ++i)
            verify(findChild(grid, "accentRow" + i))
        verify(!findChild(grid, "accentRow5"))

        mouseClick(findChild(findChild(grid, "accentRow2"), "segmentM"))
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], 2)
        compare(spy.signalArguments[0][1], AppTheme.accentMute)
        verify(findChild(findChild(grid, "accentRow2"), "segmentN").isSelected)

        mouseClick(findChild(findChild(grid, "accentRow0"), "segmentH"))
        compare(spy.count, 1)
    }

    function test_expandedViewWithoutBarsShowsNothing() {
        const grid = createTemporaryObject(expandedComponent, testCase, { bars: [] })
        verify(!grid.visible)
        compare(grid.height, 0)
    }

    function test_expandedViewShowsOneRowPerBar() {
        const grid = createTemporaryObject(expandedComponent, testCase, {
            bars: [{ label: "Bar 1", accents: [0, 1] }, { label: "Bar 2 (\u00d72)", accents: [3] }]
        })
        verify(grid.visible)
        compare(findChild(findChild(grid, "expandedBar1"), "expandedBarLabel").text, "Bar 2 (\u00d72)")
    }
}
