import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Zentrik.Widgets
import Zentrik.Metronome

// Asks before deleting a preset; "Delete" closes it once the deletion is done.
Popup {
    id: dialog

    property string presetId
    property string presetName

    signal confirmed(string presetId, var done)

    function show(preset) {
        presetId = preset.id
        presetName = preset.name
        open()
    }

    objectName: "preset-delete-dialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(400, (parent ? parent.width : 400) - 48)
    padding: 24
    background: ZTDialogShape {}

    contentItem: Column {
        spacing: 20

        Text {
            text: "Delete Preset"
            textFormat: Text.PlainText
            font: AppTheme.headlineMedium
            color: AppTheme.text
        }
        Text {
            objectName: "preset-delete-text"
            width: parent.width
            text: "Delete \"" + dialog.presetName + "\"?"
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: AppTheme.bodyMedium
            color: AppTheme.bodyMediumColor
        }
        ZTButtonRow {
            anchors.right: parent.right

            ZTButton {
                objectName: "preset-delete-cancel"
                variant: ZTButtonVariant.Secondary
                label: "Cancel"
                onPressed: dialog.close()
            }
            ZTButton {
                objectName: "preset-delete-confirm"
                variant: ZTButtonVariant.Destructive
                label: "Delete"
                onPressed: dialog.confirmed(dialog.presetId, () => { if (dialog.opened) dialog.close() })
            }
        }
    }
}
