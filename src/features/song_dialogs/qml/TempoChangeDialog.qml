import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets
import Zentrik.SongDialogs

// Adds or edits one tempo change: its bar, tempo and meter.
RecordDialog {
    id: dialog

    required property TempoChangeDialogController tempoChange

    controller: tempoChange
    buttonPrefix: "tempoChange"

    DialogField {
        fieldName: "tempoChangeBarIndexField"
        label: "Bar index"
        numeric: true
        value: dialog.tempoChange.barIndexText
        error: dialog.tempoChange.errors["tempoChangeBarIndexField"] || ""
        onEdited: (text) => dialog.tempoChange.setBarIndexText(text)
    }

    // The tempo: the kit stepper whose value is the BPM text field, and the
    // slider, which follows the text while it is typed.
    ZTStepper {
        objectName: "tempoChangeBpmStepper"
        Layout.fillWidth: true
        label: "BPM"
        value: dialog.tempoChange.bpm
        canDecrement: dialog.tempoChange.bpm > 20
        canIncrement: dialog.tempoChange.bpm < 320
        spacing: 8
        iconSize: 28
        onIncrement: dialog.tempoChange.setBpm(dialog.tempoChange.bpm + 1)
        onDecrement: dialog.tempoChange.setBpm(dialog.tempoChange.bpm - 1)
        valueEditor: ZTTextField {
            objectName: "tempoChangeBpmField"
            width: 120
            hint: "BPM"
            text: dialog.tempoChange.bpmText
            hasError: bpmError.visible
            keyboardType: Qt.ImhFormattedNumbersOnly
            font: AppTheme.numberFont(18, 600)
            onTextEdited: dialog.tempoChange.setBpmText(text)
        }
    }

    Text {
        id: bpmError
        Layout.fillWidth: true
        visible: text !== ""
        text: dialog.tempoChange.errors["tempoChangeBpmField"] || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
        font: AppTheme.labelMedium
        color: AppTheme.danger
    }

    ZTSlider {
        objectName: "tempoChangeBpmSlider"
        Layout.fillWidth: true
        min: 20
        max: 320
        divisions: 300
        value: KitSupport.numberShownForText(dialog.tempoChange.bpmText, 20, 320, dialog.tempoChange.bpm)
        onChanged: (newValue) => dialog.tempoChange.setBpm(Math.round(newValue))
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        ZTDropdownCard {
            objectName: "tempoChangeBeatsPerBarField"
            Layout.fillWidth: true
            label: "Beats Per Bar"
            value: dialog.tempoChange.beatsPerBar
            options: Array.from({ length: 32 }, (_, index) => index + 1)
            onChanged: (option) => dialog.tempoChange.setBeatsPerBar(option)
        }
        ZTDropdownCard {
            objectName: "tempoChangeBeatUnitField"
            Layout.fillWidth: true
            label: "Beat Unit"
            value: dialog.tempoChange.beatUnit
            options: [1, 2, 4, 8, 16, 32]
            onChanged: (option) => dialog.tempoChange.setBeatUnit(option)
        }
    }
}
