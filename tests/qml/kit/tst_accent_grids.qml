import QtQuick
import QtTest
import Zentrik.Widgets
import Zentrik.TestSupport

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
        for (const bars of [null, SampleAccentRows.rows(0, 0, 0, 0)]) {
            const grid = createTemporaryObject(expandedComponent, testCase, { bars: bars })
            verify(!grid.visible)
            compare(grid.height, 0)
        }
    }

    function test_expandedViewShowsOneRowPerBarAndPass() {
        const grid = createTemporaryObject(expandedComponent, testCase, { bars: SampleAccentRows.rows(2, 2, 2, 2) })
        verify(grid.visible)
        tryVerify(() => findChild(grid, "expandedBar2") !== null)
        compare(findChild(findChild(grid, "expandedBar0"), "expandedBarLabel").text, "Bar 1")
        compare(findChild(findChild(grid, "expandedBar2"), "expandedBarLabel").text, "Bar 2 (\u00d72)")
        verify(!findChild(grid, "expandedBar3"))
    }

    function test_expandedViewOfAHundredThousandBarsBuildsOnlyTheRowsInView() {
        const grid = createTemporaryObject(expandedComponent, testCase, {
            bars: SampleAccentRows.rows(100000, 1, 1, 0), visibleRows: 10
        })
        const rows = findChild(grid, "expandedBars")
        compare(rows.count, 100000)
        compare(rows.height, 10 * grid.rowHeight)
        tryVerify(() => findChild(grid, "expandedBar9") !== null)
        verify(!findChild(grid, "expandedBar200"))
        rows.positionViewAtEnd()
        tryVerify(() => findChild(grid, "expandedBar99999") !== null)
        compare(findChild(findChild(grid, "expandedBar99999"), "expandedBarLabel").text, "Bar 100000")
    }
}
