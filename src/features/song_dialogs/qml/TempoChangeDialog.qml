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

    ZTStepper {
        objectName: "tempoChangeBpmStepper"
        Layout.fillWidth: true
        label: "BPM"
        value: dialog.tempoChange.bpm
        onIncrement: if (dialog.tempoChange.bpm < 320) dialog.tempoChange.setBpm(dialog.tempoChange.bpm + 1)
        onDecrement: if (dialog.tempoChange.bpm > 20) dialog.tempoChange.setBpm(dialog.tempoChange.bpm - 1)
    }

    ZTSlider {
        objectName: "tempoChangeBpmSlider"
        Layout.fillWidth: true
        min: 20
        max: 320
        divisions: 300
        value: dialog.tempoChange.bpm
        onChanged: (newValue) => dialog.tempoChange.setBpm(Math.round(newValue))
    }

    DialogField {
        fieldName: "tempoChangeBpmField"
        label: "BPM"
        numeric: true
        value: dialog.tempoChange.bpmText
        error: dialog.tempoChange.errors["tempoChangeBpmField"] || ""
        onEdited: (text) => dialog.tempoChange.setBpmText(text)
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
