import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets
import Zentrik.SongDialogs

// Adds or edits one beat pattern: its bar, optional pass, subdivision and one
// accent chip per beat (a tap steps the accent along H, N, L, M).
RecordDialog {
    id: dialog

    required property BeatPatternDialogController pattern

    controller: pattern
    buttonPrefix: "songBeatPattern"

    DialogField {
        fieldName: "songBeatPatternBarIndexField"
        label: "Bar index"
        numeric: true
        value: dialog.pattern.barIndexText
        error: dialog.pattern.errors["songBeatPatternBarIndexField"] || ""
        onEdited: (text) => dialog.pattern.setBarIndexText(text)
    }

    DialogField {
        fieldName: "songBeatPatternRepeatPassField"
        label: "Repeat pass (optional)"
        numeric: true
        value: dialog.pattern.repeatPassText
        error: dialog.pattern.errors["songBeatPatternRepeatPassField"] || ""
        onEdited: (text) => dialog.pattern.setRepeatPassText(text)
    }

    ZTDropdownCard {
        objectName: "songBeatPatternSubdivisionField"
        Layout.fillWidth: true
        label: "Subdivision"
        value: dialog.pattern.subdivision
        options: dialog.pattern.subdivisionLabels.map((_, index) => index)
        labelBuilder: (option) => dialog.pattern.subdivisionLabels[option]
        onChanged: (option) => dialog.pattern.setSubdivision(option)
    }

    Text {
        text: "Accent grid"
        textFormat: Text.PlainText
        font: AppTheme.titleMedium
        color: AppTheme.text
    }

    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: dialog.pattern.accents
            ZTButton {
                required property int index
                required property string modelData
                objectName: "songBeatPatternAccentChip-" + index
                label: "Beat " + (index + 1) + ": " + modelData
                variant: modelData === "M" ? ZTButtonVariant.Secondary : ZTButtonVariant.Primary
                onPressed: dialog.pattern.cycleAccent(index)
            }
        }
    }
}
