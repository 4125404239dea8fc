import QtQuick
import QtTest
import Zentrik.Widgets

TestCase {
    id: testCase
    name: "BpmDisplay"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component { id: displayComponent; ZTBpmDisplay { bpm: 120 } }

    function test_pulseSwellsAndReturnsOnce() {
        const display = createTemporaryObject(displayComponent, testCase)
        display.pulse()
        verify(display._pulseOut.running)
        tryCompare(display._pulseBack, "running", true)
        fuzzyCompare(display.scaleValue, 1.02, 0.001)
        tryCompare(display, "_pulseClock", 0)
        compare(display.scaleValue, 1)
    }

    function test_aSecondPulseRestartsAndTheFirstNeverReturns() {
        const display = createTemporaryObject(displayComponent, testCase)
        display.pulse()
        wait(50)
        display.pulse()
        compare(display._pulseClock, 0)
        compare(display.scaleValue, 1)
        verify(!display._pulseBack.running)

        // The first pulse's run would have ended here; only the second returns.
        let returns = 0
        display._pulseBack.started.connect(() => returns += 1)
        tryCompare(display._pulseBack, "running", true)
        tryCompare(display, "_pulseClock", 0)
        compare(returns, 1)
    }

    function test_newBpmShowsAtOnce() {
        const display = createTemporaryObject(displayComponent, testCase)
        display.bpm = 96
        compare(findChild(display, "bpmNumber").text, "96")
    }
}
