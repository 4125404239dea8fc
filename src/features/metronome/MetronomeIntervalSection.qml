import QtQuick
import Zentrik.Widgets
import Zentrik.Metronome

// "Interval Mode": the switch; while on, the interval, the BPM step, the
// maximum duration and the preview of the first intervals.
Column {
    id: section

    required property var controller
    required property var settings

    readonly property bool enabledMode: settings.intervalEnabled

    spacing: 16

    MetronomeToggleRow {
        width: parent.width
        switchName: "interval-mode-switch"
        title: "Enable Interval Mode"
        subtitle: "Cycle at fixed durations with optional BPM steps."
        value: section.enabledMode
        onToggled: (newValue) => section.controller.setIntervalModeEnabled(newValue)
    }
    MetronomeDurationRow {
        visible: section.enabledMode
        width: parent.width
        fieldName: "interval-duration"
        label: "Interval Duration"
        minutes: section.settings.intervalMinutes
        seconds: section.settings.intervalSeconds
        onMinutesCommitted: (value) => section.controller.setIntervalDurationMinutes(value)
        onSecondsCommitted: (value) => section.controller.setIntervalDurationSeconds(value)
    }
    Column {
        visible: section.enabledMode
        width: parent.width
        spacing: 8

        MetronomeToggleRow {
            width: parent.width
            switchName: "bpm-step-switch"
            title: "BPM Step"
            subtitle: section.settings.bpmStepEnabled
                      ? "Changes by " + section.settings.bpmStep + " BPM each interval." : "Disabled"
            value: section.settings.bpmStepEnabled
            onToggled: (newValue) => section.controller.setBpmStepEnabled(newValue)
        }
        ZTStepper {
            objectName: "bpm-step-stepper"
            visible: section.settings.bpmStepEnabled
            width: parent.width
            label: "BPM Step Size"
            value: section.settings.bpmStep
            onIncrement: section.controller.incrementBpmStep()
            onDecrement: section.controller.decrementBpmStep()
        }
    }
    Column {
        visible: section.enabledMode
        width: parent.width
        spacing: 8

        MetronomeToggleRow {
            width: parent.width
            switchName: "max-duration-switch"
            title: "Max Duration"
            subtitle: section.settings.maxDurationEnabled
                      ? "Stops after the selected total duration." : "Runs until you stop it manually."
            value: section.settings.maxDurationEnabled
            onToggled: (newValue) => section.controller.setMaximumDurationEnabled(newValue)
        }
        MetronomeDurationRow {
            visible: section.settings.maxDurationEnabled
            width: parent.width
            fieldName: "max-duration"
            label: "Maximum Duration"
            minutes: section.settings.maxDurationMinutes
            seconds: section.settings.maxDurationSeconds
            onMinutesCommitted: (value) => section.controller.setMaximumDurationMinutes(value)
            onSecondsCommitted: (value) => section.controller.setMaximumDurationSeconds(value)
        }
    }
    MetronomeIntervalPreviewCard {
        visible: section.enabledMode && rows.length > 0
        width: parent.width
        rows: MetronomeScreenText.intervalPreview(section.settings)
    }
}
