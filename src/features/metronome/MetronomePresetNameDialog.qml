import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Zentrik.Widgets
import Zentrik.Metronome

// The modal name dialog of saving and renaming. The confirm button, or Enter
// in the field, hands the typed text to the action and closes the dialog once
// the action reports success. A name that is empty or blank is refused before
// the action with its message under the field ("Preset name must not be
// empty."), which goes when the text changes; a refused store leaves the
// dialog open with the text. A tap outside or Escape cancels.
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
        nameError = ""
        open()
    }
    function confirm() {
        nameError = MetronomeScreenText.presetNameError(field.text)
        if (nameError === "")
            action(field.text, () => { if (dialog.opened) dialog.close() })
    }

    property string nameError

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
        Column {
            width: parent.width
            spacing: 4

            ZTTextField {
                id: field
                objectName: "preset-name-field"
                width: parent.width
                label: "Preset Name"
                hasError: dialog.nameError !== ""
                onTextEdited: dialog.nameError = ""
                onSubmitted: dialog.confirm()
            }
            Text {
                objectName: "preset-name-error"
                width: parent.width
                visible: dialog.nameError !== ""
                leftPadding: 16
                text: dialog.nameError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppTheme.labelMedium
                color: AppTheme.danger
            }
        }
        ZTButtonRow {
            anchors.right: parent.right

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
