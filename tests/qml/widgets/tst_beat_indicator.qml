import QtQuick
import QtTest
import Zentrik.Widgets

TestCase {
    name: "BeatIndicator"
    width: 400
    height: 300
    when: windowShown

    Component {
        id: indicatorComponent
        ZTBeatIndicator {}
    }

    function rowCounts(indicator) {
        const counts = []
        for (let r = 0; ; ++r) {
            const row = findChild(indicator, "beatRow" + r)
            if (!row)
                return counts
            counts.push(row.dots.count)
        }
    }

    function test_rowLayout_data() {
        return [
            { tag: "4 beats", beats: 4, rows: [4] },
            { tag: "9 beats", beats: 9, rows: [8, 1] },
            { tag: "12 beats", beats: 12, rows: [8, 4] },
            { tag: "32 beats", beats: 32, rows: [8, 8, 8, 8] },
            { tag: "40 beats", beats: 40, rows: [8, 8, 8, 8] },
        ]
    }
    function test_rowLayout(data) {
        const indicator = createTemporaryObject(indicatorComponent, this, { beatsPerBar: data.beats })
        compare(rowCounts(indicator), data.rows)
    }
}
