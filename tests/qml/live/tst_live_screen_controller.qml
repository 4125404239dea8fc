import QtQuick
import QtTest
import Zentrik.Widgets
import Zentrik.LiveScreen
import Zentrik.TestSupport.Live

// The live screen over the real live controller on virtual time: the free
// metronome starts, ticks, stops and fails to start as the screen shows it.
TestCase {
    id: testCase
    name: "LiveScreenOverTheController"
    width: 800
    height: 900
    visible: true
    when: windowShown

    Component {
        id: screenComponent
        LiveScreen {
            width: testCase.width
            height: testCase.height
            controller: LiveRig.controller
        }
    }

    function init() { LiveRig.reset() }

    function makeScreen() {
        const screen = createTemporaryObject(screenComponent, testCase)
        verify(screen)
        waitForRendering(screen)
        return screen
    }
    function child(parent, name) {
        const item = findChild(parent, name)
        verify(item, name)
        return item
    }

    function test_space_starts_ticks_and_stops() {
        const screen = makeScreen()
        const button = child(screen, "livePlayStopButton")
        compare(button.label, "Play")
        compare(child(screen, "livePosition").text, "Stopped")
        verify(screen.closable)

        LiveRig.holdStart()
        keyClick(Qt.Key_Space)
        compare(button.label, "Starting...")
        verify(!button.enabled)
        verify(!screen.closable)
        LiveRig.releaseStart()
        compare(button.label, "Stop")

        LiveRig.advance(10)
        compare(child(screen, "livePosition").text, "Bar 1 · Beat 1")
        tryVerify(() => findChild(child(screen, "liveBeatIndicator"), "beatDot0").lit > 0)
        LiveRig.advance(500)
        compare(child(screen, "livePosition").text, "Bar 1 · Beat 2")
        compare(child(screen, "liveMeter").text, "4/4")
        compare(child(screen, "liveBpmDisplay").bpm, 120)

        keyClick(Qt.Key_Escape)
        verify(!screen.closable)
        keyClick(Qt.Key_Space)
        compare(button.label, "Play")
        compare(child(screen, "livePosition").text, "Stopped")
        verify(screen.closable)
        verify(!child(screen, "liveErrorMessage").visible)
    }

    function test_a_second_space_while_starting_is_ignored_and_escape_cancels_saying_so() {
        const screen = makeScreen()
        const button = child(screen, "livePlayStopButton")
        LiveRig.holdStart()
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Space)
        compare(button.label, "Starting...")
        compare(child(screen, "liveExitButton").toolTipText, "Cancel start")
        keyClick(Qt.Key_Escape)
        compare(button.label, "Play")
        compare(child(screen, "liveErrorMessage").text, "Start cancelled.")
        verify(screen.closable)
        LiveRig.releaseStart()
        LiveRig.advance(1000)
        compare(button.label, "Play")
        compare(child(screen, "livePosition").text, "Stopped")
    }

    function test_a_failed_start_is_shown() {
        const screen = makeScreen()
        LiveRig.failStarts()
        keyClick(Qt.Key_Space)
        compare(child(screen, "livePlayStopButton").label, "Play")
        const error = child(screen, "liveErrorMessage")
        verify(error.visible)
        compare(error.text, "Audio unavailable. Please check your device audio settings.")
        verify(screen.closable)
    }
}
