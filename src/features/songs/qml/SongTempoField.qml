import QtQuick
import Zentrik.Widgets

// The tempo control: label; the kit stepper, whose value is the BPM text field
// itself, so that the steps and the typed text show one number; the slider from
// 20 to 320, which follows the text while it is typed (a number beyond the
// range at its end). It holds nothing: the owner passes the tempo and the text
// back.
Column {
    id: tempo

    property string label: "Start BPM"
    property int bpm: 120
    property string bpmText
    property string bpmError
    property bool canDecrement: bpm > 20
    property bool canIncrement: bpm < 320
    property string sliderName: "songEditorBpmSlider"
    property string fieldName: "songEditorBpmField"

    // The owner applies a step, a slider value or a typed text.
    signal stepped(int direction)
    signal slid(int bpm)
    signal typed(string text)

    spacing: 8

    Text {
        text: tempo.label
        textFormat: Text.PlainText
        font: AppTheme.titleMedium
        color: AppTheme.text
    }

    ZTStepper {
        value: tempo.bpm
        canDecrement: tempo.canDecrement
        canIncrement: tempo.canIncrement
        spacing: 8
        iconSize: 28
        decrementName: "bpm-decrement"
        incrementName: "bpm-increment"
        decrementAccessibleName: "Decrease BPM"
        incrementAccessibleName: "Increase BPM"
        onDecrement: tempo.stepped(-1)
        onIncrement: tempo.stepped(1)
        valueEditor: ZTTextField {
            objectName: tempo.fieldName
            width: 120
            label: "BPM"
            text: tempo.bpmText
            hasError: tempo.bpmError !== ""
            keyboardType: Qt.ImhDigitsOnly
            font: AppTheme.numberFont(18, 600)
            onTextEdited: tempo.typed(text)
        }
    }

    FieldError {
        width: tempo.width
        error: tempo.bpmError
    }

    ZTSlider {
        objectName: tempo.sliderName
        width: tempo.width
        min: 20
        max: 320
        divisions: 300
        value: KitSupport.numberShownForText(tempo.bpmText, 20, 320, tempo.bpm)
        onChanged: (newValue) => tempo.slid(Math.round(newValue))
    }
}
