import QtQuick
import Zentrik.Widgets
import Zentrik.Metronome

// The tempo card: minus, tempo, plus; the slider and the TAP button; the tap hint.
ZTCard {
    id: section

    required property var controller
    required property var settings

    readonly property int bpm: settings.bpm

    isGlass: true

    Column {
        width: parent.width
        spacing: 8

        ZTStepper {
            objectName: "bpm-stepper"
            anchors.horizontalCenter: parent.horizontalCenter
            value: section.bpm
            canDecrement: section.bpm > 20
            canIncrement: section.bpm < 320
            iconSize: 28
            spacing: 16
            valueFont: AppTheme.numberFont(64, 700)
            decrementName: "bpm-decrement"
            incrementName: "bpm-increment"
            valueName: "bpm-value"
            decrementAccessibleName: "Decrease tempo"
            incrementAccessibleName: "Increase tempo"
            onDecrement: section.controller.setBpm(section.bpm - 1)
            onIncrement: section.controller.setBpm(section.bpm + 1)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "BPM"
            textFormat: Text.PlainText
            font: AppTheme.sectionCaption
            color: AppTheme.sectionCaptionColor
        }
        Row {
            width: parent.width
            spacing: 16

            ZTSlider {
                objectName: "bpm-slider"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - tap.width - 16
                min: 20
                max: 320
                divisions: 300
                value: section.bpm
                onChanged: (newValue) => section.controller.setBpm(Math.round(newValue))
            }
            MetronomeTapButton {
                id: tap
                onTapped: {
                    const detected = section.controller.tapTempo()
                    playFeedback(detected !== null && detected !== undefined)
                }
            }
        }
        Text {
            objectName: "tap-tempo-hint"
            anchors.horizontalCenter: parent.horizontalCenter
            text: MetronomeScreenText.tapHint(section.settings.tapTempoTapCount)
            textFormat: Text.PlainText
            font: AppTheme.labelMedium
            color: AppTheme.labelMediumColor
        }
    }
}
