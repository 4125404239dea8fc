import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets

// The tempo control: label, minus/value/plus steps, a slider from 20 to 320
// and the BPM text field. It holds nothing: the owner passes the tempo and
// the text back. Also used by the tempo change dialog.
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

    RowLayout {
        width: tempo.width
        spacing: 16

        ZTButton {
            objectName: "bpm-decrement"
            variant: ZTButtonVariant.Secondary
            icon: "remove"
            Accessible.name: "Decrease BPM"
            enabled: tempo.canDecrement
            onPressed: tempo.stepped(-1)
        }
        Text {
            objectName: "bpmValue"
            Layout.preferredWidth: 96
            horizontalAlignment: Text.AlignHCenter
            text: tempo.bpm
            font: AppTheme.numberFont(32, 700)
            color: AppTheme.text
        }
        ZTButton {
            objectName: "bpm-increment"
            variant: ZTButtonVariant.Secondary
            icon: "add"
            Accessible.name: "Increase BPM"
            enabled: tempo.canIncrement
            onPressed: tempo.stepped(1)
        }
        Item { Layout.fillWidth: true }
    }

    ZTSlider {
        objectName: tempo.sliderName
        width: tempo.width
        min: 20
        max: 320
        divisions: 300
        value: tempo.bpm
        onChanged: (newValue) => tempo.slid(Math.round(newValue))
    }

    FormTextField {
        width: tempo.width
        label: "BPM"
        fieldName: tempo.fieldName
        numeric: true
        value: tempo.bpmText
        error: tempo.bpmError
        onEdited: (text) => tempo.typed(text)
    }
}
