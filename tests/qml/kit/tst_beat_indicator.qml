import QtQuick
import QtTest
import Zentrik.Widgets

TestCase {
    name: "BeatIndicator"
    width: 400
    height: 300
    visible: true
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

    function test_beatsOutsideTheDotsDoNothing_data() {
        return [{ tag: "beat 33 of 40", beats: 40, beat: 33 }, { tag: "beat 0", beats: 4, beat: 0 },
                { tag: "beat 5 of 4", beats: 4, beat: 5 }]
    }
    function test_beatsOutsideTheDotsDoNothing(data) {
        const indicator = createTemporaryObject(indicatorComponent, this, { beatsPerBar: data.beats })
        indicator.activateBeat(data.beat, AppTheme.accentHigh)
        for (let i = 0; i < indicator.dotCount; ++i) {
            compare(indicator.dot(i).lit, 0)
            compare(indicator.dot(i).level, AppTheme.accentNormal)
        }
    }

    function test_activationLightsTheDotInItsAccentAndKeepsTheLevel() {
        const indicator = createTemporaryObject(indicatorComponent, this, { beatsPerBar: 4 })
        indicator.activateBeat(2, AppTheme.accentHigh)
        const dot = indicator.dot(1)
        compare(dot.level, AppTheme.accentHigh)
        verify(dot.lit > 0.5)
        compare(dot.width, 24)
        tryCompare(dot, "lit", 0)
        compare(dot.width, 24)
        compare(indicator.dot(0).width, 20)
    }

    function test_muteShowsNoFlash() {
        const indicator = createTemporaryObject(indicatorComponent, this, { beatsPerBar: 4 })
        indicator.activateBeat(1, AppTheme.accentMute)
        const dot = indicator.dot(0)
        verify(dot.lit > 0)
        compare(dot.color, AppTheme.border)
    }

    function test_activatingAgainRestartsFromFullyLit() {
        const indicator = createTemporaryObject(indicatorComponent, this, { beatsPerBar: 4 })
        indicator.activateBeat(1, AppTheme.accentNormal)
        const dot = indicator.dot(0)
        tryVerify(() => dot.lit < 0.6)
        indicator.activateBeat(1, AppTheme.accentLow)
        verify(dot.lit > 0.9)
        compare(dot.level, AppTheme.accentLow)
    }

    function test_newDotCountRebuildsTheDotsSameCountKeepsThem() {
        const indicator = createTemporaryObject(indicatorComponent, this, { beatsPerBar: 33 })
        indicator.activateBeat(1, AppTheme.accentHigh)
        indicator.beatsPerBar = 40
        compare(indicator.dot(0).level, AppTheme.accentHigh)

        indicator.beatsPerBar = 4
        indicator.activateBeat(4, AppTheme.accentHigh)
        indicator.beatsPerBar = 3
        compare(rowCounts(indicator), [3])
        for (let i = 0; i < 3; ++i) {
            compare(indicator.dot(i).level, AppTheme.accentNormal)
            compare(indicator.dot(i).width, 20)
        }
    }
}
