import QtQuick
import QtTest
import Zentrik.Widgets

TestCase {
    id: testCase
    name: "Controls"
    width: 800
    height: 600
    visible: true
    when: windowShown

    Component { id: buttonComponent; ZTButton { label: "Save" } }
    Component { id: toggleComponent; ZTToggle {} }
    Component { id: sliderComponent; ZTSlider { width: 220; min: 0; max: 100 } }
    Component { id: stepperComponent; ZTStepper { width: 300; label: "Beats"; value: 4 } }

    SignalSpy { id: spy }

    function watch(target, signalName) {
        spy.clear()
        spy.target = target
        spy.signalName = signalName
    }

    function test_buttonStates_data() {
        return [
            { tag: "active primary", props: {}, reacts: true, spinner: false, shrinks: true, glows: true },
            { tag: "loading", props: { isLoading: true }, reacts: false, spinner: true, shrinks: false, glows: false },
            { tag: "no action", props: { enabled: false }, reacts: false, spinner: false, shrinks: false, glows: false },
            { tag: "secondary", props: { variant: ZTButtonVariant.Secondary }, reacts: true, spinner: false,
              shrinks: false, glows: true },
            { tag: "destructive", props: { variant: ZTButtonVariant.Destructive }, reacts: true, spinner: false,
              shrinks: false, glows: true },
        ]
    }
    function test_buttonStates(data) {
        const button = createTemporaryObject(buttonComponent, testCase, data.props)
        watch(button, "pressed")
        compare(findChild(button, "buttonSpinner").visible, data.spinner)

        mouseMove(button, button.width / 2, button.height / 2)
        compare(button.showsHoverGlow, data.glows, "hover glow")

        mousePress(button)
        if (data.shrinks)
            tryCompare(button, "scale", AppTheme.pressedScale)
        else {
            wait(2 * AppTheme.decorationDuration)
            compare(button.scale, 1)
        }
        mouseRelease(button)
        compare(spy.count, data.reacts ? 1 : 0, "presses reported")
        tryCompare(button, "scale", 1)
    }

    function test_toggleStaysControlled() {
        const toggle = createTemporaryObject(toggleComponent, testCase, { value: false })
        watch(toggle, "changed")
        const thumb = findChild(toggle, "toggleThumb")
        const offX = thumb.x

        mouseClick(toggle)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], true)
        compare(toggle.value, false)
        wait(2 * AppTheme.decorationDuration)
        compare(thumb.x, offX)

        toggle.value = true
        tryVerify(() => thumb.x > offX)
        mouseClick(toggle)
        compare(spy.signalArguments[1][0], false)
    }

    function test_sliderStaysControlled_data() {
        return [
            { tag: "continuous", divisions: 0, at: 0.75, reported: 75 },
            { tag: "snaps to divisions", divisions: 4, at: 0.6, reported: 50 },
        ]
    }
    function test_sliderStaysControlled(data) {
        const slider = createTemporaryObject(sliderComponent, testCase, { value: 20, divisions: data.divisions })
        watch(slider, "changed")
        const thumb = findChild(slider, "sliderThumb")
        const thumbX = thumb.x
        const x = slider.thumbRadius + data.at * (slider.width - 2 * slider.thumbRadius)

        mousePress(slider, x, slider.height / 2)
        verify(findChild(slider, "sliderOverlay").visible)
        mouseMove(slider, x + 20, slider.height / 2)
        mouseRelease(slider, x + 20, slider.height / 2)

        verify(spy.count >= 1)
        fuzzyCompare(spy.signalArguments[0][0], data.reported, 0.01)
        compare(slider.value, 20)
        compare(thumb.x, thumbX)
    }

    function test_stepperKeepsBothButtonsAtAnyValue() {
        const stepper = createTemporaryObject(stepperComponent, testCase, { value: -1000 })
        const minus = findChild(stepper, "stepperDecrement")
        const plus = findChild(stepper, "stepperIncrement")
        verify(minus.interactive && plus.interactive)
        watch(stepper, "decrement")
        mouseClick(minus)
        compare(spy.count, 1)
        compare(stepper.value, -1000)
    }
}
