import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Zentrik.Widgets
import Zentrik.Metronome

// The modal name dialog of saving and renaming. The confirm button hands the
// typed text to the action and closes the dialog once the action reports
// success; a refused name leaves it open with the text. Enter does not
// confirm; a tap outside or Escape cancels.
Popup {
    id: dialog

    property string title
    property string confirmLabel
    // (name, done) => …: calls done() when the action has succeeded.
    property var action: null

    function show(title, confirmLabel, initialValue, action) {
        dialog.title = title
        dialog.confirmLabel = confirmLabel
        dialog.action = action
        field.text = initialValue
        open()
    }
    function confirm() {
        action(field.text, () => { if (dialog.opened) dialog.close() })
    }

    objectName: "preset-name-dialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(400, (parent ? parent.width : 400) - 48)
    padding: 24
    background: ZTDialogShape {}
    onOpened: field.forceActiveFocus()

    contentItem: Column {
        spacing: 20

        Text {
            objectName: "preset-name-dialog-title"
            text: dialog.title
            textFormat: Text.PlainText
            font: AppTheme.headlineMedium
            color: AppTheme.text
        }
        ZTTextField {
            id: field
            objectName: "preset-name-field"
            width: parent.width
            label: "Preset Name"
        }
        Row {
            anchors.right: parent.right
            spacing: 12

            ZTButton {
                objectName: "preset-name-cancel"
                variant: ZTButtonVariant.Secondary
                label: "Cancel"
                onPressed: dialog.close()
            }
            ZTButton {
                objectName: "preset-name-confirm"
                label: dialog.confirmLabel
                onPressed: dialog.confirm()
            }
        }
    }
}
