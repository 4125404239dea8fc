import QtQuick
import QtTest
import Zentrik.Widgets
import Zentrik.LiveScreen
import Zentrik.TestSupport

// The live screen over a fake controller: every controller state of the
// screen's state table, its texts, the beat and pulse reactions, the events
// and the keyboard.
TestCase {
    id: testCase
    name: "LiveScreen"
    width: 800
    height: 900
    visible: true
    when: windowShown

    FakeLiveController { id: fake }

    // Catches what the screen passes on.
    Component {
        id: hostComponent
        FocusScope {
            id: host
            property int passedOn: 0
            property int closeCount: 0
            property alias screen: screen
            property alias contextKind: screen.contextKind
            width: testCase.width
            height: testCase.height
            focus: true
            Keys.onPressed: passedOn += 1

            LiveScreen {
                id: screen
                anchors.fill: parent
                controller: fake
                close: () => { host.closeCount += 1 }
            }
        }
    }

    function init() { fake.reset() }

    function makeScreen(context, size) {
        const host = createTemporaryObject(hostComponent, testCase, { contextKind: context ?? "metronome" })
        verify(host)
        if (size) {
            host.width = size.width
            host.height = size.height
        }
        waitForRendering(host)
        host.screen.forceActiveFocus()
        return host
    }
    function child(host, name) {
        const item = findChild(host, name)
        verify(item, name)
        return item
    }
    function shown(host, name) {
        const item = findChild(host, name)
        return item !== null && item.visible
    }

    // One row per controller state: the flags the controller sets, then
    // what the screen shows and allows.
    function test_state_table_data() {
        return [
            { tag: "idle", changes: {}, middle: "tempo", button: "Play", enabled: true, closable: true },
            { tag: "starting", changes: { isStarting: true }, middle: "tempo", button: "Starting...",
              enabled: false, closable: false, cancels: true },
            { tag: "playing", changes: { isPlaying: true, barIndex: 3, beatIndex: 2, pulseIndex: 1 },
              middle: "tempo", button: "Stop", enabled: true, closable: false },
            { tag: "count-in", changes: { isPlaying: true, isTransitioning: true, transitionMessage: "Count-in: 2 bars" },
              middle: "message", message: "Count-in: 2 bars", button: "Stop", enabled: true, closable: false },
            { tag: "pause", changes: { isPlaying: true, isTransitioning: true, transitionMessage: "Pause: 00:09" },
              middle: "message", message: "Pause: 00:09", button: "Stop", enabled: true, closable: false },
            { tag: "audio cue", changes: { isTransitioning: true, transitionMessage: "Playing audio cue" },
              middle: "message", message: "Playing audio cue", button: "Play", enabled: true, closable: false },
            { tag: "manual", changes: { isTransitioning: true, isWaitingForManualAdvance: true,
                                        transitionMessage: "Press Play to continue" },
              middle: "manual", message: "Press Play to continue", button: "Play", enabled: true, closable: false },
            { tag: "complete", changes: { isTransitioning: true, transitionMessage: "Setlist complete" },
              middle: "message", message: "Setlist complete", button: "Play", enabled: true, closable: true },
            { tag: "empty", changes: { isTransitioning: true, transitionMessage: "No playable songs in setlist" },
              middle: "message", message: "No playable songs in setlist", button: "Play", enabled: true,
              closable: true },
            { tag: "stopped", changes: { barIndex: 12, bpm: 98 }, middle: "tempo", button: "Play", enabled: true,
              closable: true },
            { tag: "backing track sounding on", changes: { barIndex: 4, backingTrackPlaysOn: true }, middle: "tempo",
              button: "Stop", enabled: true, closable: true },
            { tag: "start pending (plan loading)", changes: { canLeave: false }, middle: "tempo", button: "Play",
              enabled: true, closable: false },
        ]
    }
    function test_state_table(row) {
        const host = makeScreen("setlist")
        fake.show(row.changes)
        waitForRendering(host)

        const button = child(host, "livePlayStopButton")
        compare(button.label, row.button)
        compare(button.Accessible.name, row.button)
        compare(button.enabled, row.enabled)
        compare(shown(host, "liveTransitionMessage"), row.middle === "message")
        compare(shown(host, "liveManualMessage"), row.middle === "manual")
        compare(shown(host, "liveBpmDisplay"), row.middle !== "message")
        compare(shown(host, "liveBeatIndicator"), row.middle !== "message")
        if (row.message)
            compare(child(host, row.middle === "manual" ? "liveManualMessage" : "liveTransitionMessage").text,
                    row.message)

        const cancels = row.cancels === true
        const exit = child(host, "liveExitButton")
        compare(exit.closable, row.closable)
        compare(child(host, "liveExitCross").enabled, row.closable || cancels)
        compare(exit.toolTipText, row.closable ? "Close live view"
                                               : cancels ? "Cancel start" : "Stop playback to close live view")

        // Space: always consumed, always asks the controller (which ignores it while starting).
        keyClick(Qt.Key_Space)
        compare(fake.toggleCount, 1)
        compare(host.passedOn, 0)
        // Escape: cancels a pending start, leaves when closable, else is passed on.
        keyClick(Qt.Key_Escape)
        compare(host.closeCount, row.closable ? 1 : 0)
        compare(fake.cancelCount, cancels ? 1 : 0)
        compare(host.passedOn, row.closable || cancels ? 0 : 1)
        // The exit button leaves when closable and cancels a pending start.
        mouseClick(child(host, "liveExitCross"))
        compare(host.closeCount, row.closable ? 2 : 0)
        compare(fake.cancelCount, cancels ? 2 : 0)
    }

    function test_space_from_a_focused_control_still_toggles() {
        const host = makeScreen("setlist")
        child(host, "liveNextSong").forceActiveFocus()
        keyClick(Qt.Key_Space)
        compare(fake.toggleCount, 1)
        compare(fake.nextCount, 0)
        // A held Space repeats: swallowed, neither toggling again nor pressing the focused control.
        TestKeys.send(host, Qt.Key_Space, Qt.NoModifier, true, false)
        TestKeys.send(host, Qt.Key_Space, Qt.NoModifier, false, true)
        compare(fake.toggleCount, 1)
        compare(fake.nextCount, 0)
        compare(host.passedOn, 0)
    }

    function test_play_button_calls_toggle() {
        const host = makeScreen()
        mouseClick(child(host, "livePlayStopButton"))
        compare(fake.toggleCount, 1)
        fake.show({ isStarting: true })
        mouseClick(child(host, "livePlayStopButton"))
        compare(fake.toggleCount, 1)
    }

    function test_texts_data() {
        return [
            { tag: "idle at bar 0", changes: {}, name: "livePosition", text: "Stopped" },
            { tag: "playing before the first tick", changes: { isPlaying: true }, name: "livePosition",
              text: "Stopped" },
            { tag: "bar index", changes: { isPlaying: true, barIndex: 7, beatIndex: 2 }, name: "livePosition",
              text: "Bar 7 · Beat 2" },
            { tag: "bar label", changes: { isPlaying: true, barIndex: 1, barLabel: "-1", beatIndex: 3 },
              name: "livePosition", text: "Bar -1 · Beat 3" },
            { tag: "stopped keeps the bar", changes: { barIndex: 9, beatIndex: 2 }, name: "livePosition",
              text: "Stopped" },
            { tag: "meter", changes: { beatsPerBar: 7, beatUnit: 8 }, name: "liveMeter", text: "7/8" },
            { tag: "interval", changes: { intervalRemainingSeconds: 65 }, name: "liveIntervalCountdown",
              text: "Interval: 01:05" },
            { tag: "interval at zero", changes: { intervalRemainingSeconds: 0 }, name: "liveIntervalCountdown",
              text: "Interval: 00:00" },
            { tag: "total", changes: { maxDurationRemainingSeconds: 7500 }, name: "liveTotalCountdown",
              text: "Total: 125:00" },
            { tag: "song position", changes: { currentSongTitle: "Intro", currentSongIndex: 2, totalSongs: 5 },
              name: "liveSongPosition", text: "2 / 5" },
            { tag: "single song", changes: { currentSongTitle: "Intro" }, name: "liveSongPosition", text: "0 / 0" },
            { tag: "song title", changes: { currentSongTitle: "<b>Intro</b>" }, name: "liveSongTitle",
              text: "<b>Intro</b>" },
            { tag: "space hint playing", changes: { isPlaying: true }, name: "liveSpaceHint",
              text: "Press Space to stop" },
            { tag: "space hint idle", changes: {}, name: "liveSpaceHint", text: "Press Space to start" },
            { tag: "failed start", changes: { errorMessage: "Audio unavailable. Please check your device audio settings." },
              name: "liveErrorMessage", text: "Audio unavailable. Please check your device audio settings." },
            { tag: "space hint over a backing track's tail", changes: { backingTrackPlaysOn: true },
              name: "liveSpaceHint", text: "Press Space to stop" },
            { tag: "backing track warning",
              changes: { backingTrackWarning: "Backing track \"<b>x</b>.wav\" cannot be played: the song will play without it." },
              name: "liveBackingTrackWarningText",
              text: "Backing track \"<b>x</b>.wav\" cannot be played: the song will play without it." },
        ]
    }
    function test_texts(row) {
        const host = makeScreen()
        fake.show(row.changes)
        const item = child(host, row.name)
        verify(item.visible)
        compare(item.text, row.text)
    }

    function test_countdowns_and_song_info_only_when_present() {
        const host = makeScreen()
        verify(!shown(host, "liveIntervalCountdown"))
        verify(!shown(host, "liveTotalCountdown"))
        verify(!shown(host, "liveSongInfo"))
        verify(!shown(host, "liveErrorMessage"))
        verify(!shown(host, "liveBackingTrackWarning"))
        fake.show({ maxDurationRemainingSeconds: 30 })
        verify(!shown(host, "liveIntervalCountdown"))
        verify(shown(host, "liveTotalCountdown"))
    }

    function test_context_header_and_control_bar_data() {
        return [
            { tag: "metronome", context: "metronome", header: "LIVE – METRONOME", bar: false },
            { tag: "song", context: "song", header: "LIVE – SONG", bar: false },
            { tag: "setlist", context: "setlist", header: "LIVE – SETLIST", bar: true },
        ]
    }
    function test_context_header_and_control_bar(row) {
        const host = makeScreen(row.context)
        compare(child(host, "liveContextHeader").text, row.header)
        compare(shown(host, "liveSetlistControlBar"), row.bar)
    }

    function test_setlist_control_bar() {
        fake.transitionsEnabled = false
        const host = makeScreen("setlist")
        const bar = child(host, "liveSetlistControlBar")
        compare(child(host, "liveTransitionSwitch").value, false)
        mouseClick(child(host, "livePreviousSong"))
        mouseClick(child(host, "liveNextSong"))
        compare(fake.previousCount, 1)
        compare(fake.nextCount, 1)
        mouseClick(child(host, "liveTransitionSwitch"))
        compare(fake.transitionsEnabled, true)
        compare(child(host, "liveTransitionSwitch").value, true)

        fake.show({ isPlaying: true })
        compare(bar.opacity, 0.45)
        mouseClick(child(host, "liveNextSong"))
        compare(fake.nextCount, 1)
        fake.show({ isTransitioning: true, isWaitingForManualAdvance: true, transitionMessage: "Press Play to continue" })
        compare(bar.opacity, 0.45)
        fake.show({})
        compare(bar.opacity, 1.0)
    }

    SignalSpy { id: pulseSpy }
    function test_flash_reactions_data() {
        return [
            { tag: "one pulse per beat", beatsPerBar: 4,
              ticks: [[1, 1, "high"], [2, 1, "normal"], [3, 1, "normal"], [4, 1, "normal"], [1, 1, "high"]],
              pulses: 1, beats: [[1, 0], [2, 1], [3, 1], [4, 1], [1, 0]] },
            { tag: "two pulses per beat", beatsPerBar: 2,
              ticks: [[1, 1, "high"], [1, 2, "high"], [2, 1, "low"], [2, 2, "low"], [1, 1, "high"]],
              pulses: 3, beats: [[1, 0], [2, 2], [1, 0]] },
            { tag: "a one-beat bar", beatsPerBar: 1,
              ticks: [[1, 1, "high"], [1, 1, "high"], [1, 1, "high"]],
              pulses: 1, beats: [[1, 0]] },
        ]
    }
    function test_flash_reactions(row) {
        const host = makeScreen()
        fake.show({ isPlaying: true, beatsPerBar: row.beatsPerBar })
        const pulses = []
        const beats = []
        host.screen.tempoDisplay = recorder.createObject(host, { onCall: () => pulses.push(1) })
        host.screen.beatIndicator = recorder.createObject(host, { onCall: (beat, level) => beats.push([beat, level]) })
        let bar = 1
        for (const [beat, pulse, accent] of row.ticks)
            fake.tick({ barIndex: bar, beatIndex: beat, pulseIndex: pulse, accentLevel: accent })
        compare(pulses.length, row.pulses)
        compare(beats, row.beats)
    }

    // Stands in for a handle: records pulse() and activateBeat().
    Component {
        id: recorder
        Item {
            property var onCall
            function pulse() { onCall() }
            function activateBeat(beat, level) { onCall(beat, level) }
        }
    }

    function test_flashes_reach_the_components() {
        const host = makeScreen()
        fake.show({ isPlaying: true })
        pulseSpy.target = host.screen.tempoDisplay._pulseOut
        pulseSpy.signalName = "started"
        pulseSpy.clear()
        fake.tick({ barIndex: 1, beatIndex: 1, pulseIndex: 1, accentLevel: "high" })
        compare(pulseSpy.count, 1)
        tryVerify(() => findChild(host.screen.beatIndicator, "beatDot0").lit > 0)
    }

    function test_events_data() {
        const tempo = { kind: "tempoChange", bpm: 140, beatsPerBar: 3, beatUnit: 4, barLabel: "9" }
        const marker = { kind: "songMarker", label: "Chorus", barLabel: undefined }
        const step = { kind: "intervalStep", bpm: 125, barLabel: undefined }
        return [
            { tag: "none", current: [], next: [], rows: [], gap: false },
            { tag: "current and next", current: [marker], next: [tempo],
              rows: ["currentEvent:Chorus:false", "nextEvent:Next: Tempo → 140 BPM (3/4):true"], gap: true },
            { tag: "only next", current: [], next: [step],
              rows: ["nextEvent:Next: Interval → 125 BPM:false"], gap: false },
        ]
    }
    function test_events(row) {
        const host = makeScreen()
        fake.show({ currentEvents: row.current, nextEvents: row.next })
        const display = child(host, "liveEventDisplay")
        compare(display.visible, row.rows.length > 0)
        const rows = []
        for (let i = 0; i < display.children.length; ++i) {
            const item = display.children[i]
            if ((item.objectName === "currentEvent" || item.objectName === "nextEvent") && item.visible)
                rows.push(item.objectName + ":" + item.line + ":" + item.hasPill)
        }
        compare(rows, row.rows)
        compare(child(host, "eventGap").visible, row.gap)
    }

    function test_events_rows_survive_ticks() {
        const host = makeScreen()
        fake.show({ isPlaying: true, nextEvents: [{ kind: "intervalStep", bpm: 125, barLabel: undefined }] })
        const display = child(host, "liveEventDisplay")
        const rowBefore = findChild(display, "nextEvent")
        fake.tick({ barIndex: 2, beatIndex: 1, pulseIndex: 1 })
        compare(findChild(display, "nextEvent"), rowBefore)
    }

    function test_landscape_layout() {
        const host = makeScreen("setlist", { width: 1000, height: 600 })
        verify(shown(host, "liveBpmDisplay"))
        verify(!shown(host, "liveSetlistControlBar"))
        verify(!shown(host, "liveIntervalCountdown"))
        fake.show({ isTransitioning: true, isWaitingForManualAdvance: true, transitionMessage: "Press Play to continue" })
        verify(shown(host, "liveBpmDisplay"))
        verify(!shown(host, "liveTransitionMessage"))
        fake.show({ isPlaying: true, isTransitioning: true, transitionMessage: "Count-in: 1 bar" })
        verify(!shown(host, "liveBpmDisplay"))
        verify(shown(host, "liveTransitionMessage"))
        verify(shown(host, "liveExitButton"))
    }

    // Mobile: the screen follows an upward drag; it leaves on a long or fast
    // one, springs back otherwise, and does not move while playing.
    function dragUp(host, distance, stepDelay) {
        const x = host.width / 2
        const y = host.height * 0.7
        const steps = 10
        mousePress(host, x, y)
        for (let i = 1; i <= steps; ++i)
            mouseMove(host, x, y - distance * i / steps, stepDelay)
        mouseRelease(host, x, y - distance, Qt.LeftButton, Qt.NoModifier, stepDelay)
    }
    function test_swipe_up_data() {
        return [
            { tag: "slow drag of 15 %", fraction: 0.15, stepDelay: 100, state: {}, closes: false, moved: true },
            { tag: "slow drag of 30 %", fraction: 0.3, stepDelay: 100, state: {}, closes: true, moved: true },
            { tag: "fast flick", fraction: 0.1, stepDelay: 1, state: {}, closes: true, moved: true },
            { tag: "while playing", fraction: 0.3, stepDelay: 1, state: { isPlaying: true }, closes: false,
              moved: false },
        ]
    }
    function test_swipe_up(row) {
        const host = makeScreen("metronome", { width: 390, height: 844 })
        host.screen.isMobile = true
        fake.show(row.state)
        const wrapper = findChild(host, "liveSwipe")
        verify(wrapper)
        let furthest = 0
        const follow = () => { furthest = Math.max(furthest, wrapper.offset) }
        wrapper.offsetChanged.connect(follow)
        dragUp(host, host.height * row.fraction, row.stepDelay)
        wait(400)
        wrapper.offsetChanged.disconnect(follow)
        compare(host.closeCount, row.closes ? 1 : 0)
        compare(furthest > 0, row.moved)
        if (!row.closes)
            compare(wrapper.offset, 0)
    }
}
