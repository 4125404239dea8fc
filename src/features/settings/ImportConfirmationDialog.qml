import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Widgets

// Asks before an import replaces all data: "Replace All Data" answers true;
// "Cancel", Escape or a click outside answer false.
Popup {
    id: popup

    // Called once with the answer.
    required property var answer

    objectName: "importConfirmation"
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.min(440, (parent ? parent.width : 440) - 48)
    padding: 32
    background: ZTDialogShape {}

    property bool _answered: false
    function reply(replaceAllData) {
        if (_answered)
            return
        _answered = true
        answer(replaceAllData)
        close()
    }
    onClosed: reply(false)

    contentItem: Column {
        spacing: 20

        Text {
            width: parent.width
            text: "Import Backup"
            textFormat: Text.PlainText
            font: AppTheme.headlineMedium
            color: AppTheme.text
        }
        Text {
            width: parent.width
            text: "This will replace all your songs, setlists, and presets with the data from the backup file. This cannot be undone."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: AppTheme.bodyLarge
            color: AppTheme.text
        }
        ZTButtonRow {
            anchors.right: parent.right

            ZTButton {
                objectName: "importConfirmationCancel"
                variant: ZTButtonVariant.Secondary
                label: "Cancel"
                onPressed: popup.reply(false)
            }
            ZTButton {
                objectName: "importConfirmationReplace"
                variant: ZTButtonVariant.Destructive
                label: "Replace All Data"
                onPressed: popup.reply(true)
            }
        }
    }
}
