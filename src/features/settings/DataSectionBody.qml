import QtQuick
import Zentrik.Widgets

// The backup: the last outcome, the note, "Export Backup" and "Import
// Backup", and the confirmation an import asks for.
Column {
    id: body

    required property var controller
    readonly property var backupState: controller.state

    spacing: 12

    Text {
        objectName: "backupError"
        width: body.width
        visible: text !== ""
        text: body.backupState.errorMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.bodyLarge
        color: AppTheme.danger
    }
    Text {
        objectName: "backupSuccess"
        width: body.width
        visible: text !== ""
        text: body.backupState.successMessage
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.bodyLarge
        color: AppTheme.success
    }
    Text {
        width: body.width
        text: "Backups contain songs, setlists, and settings. Audio files are not included and must be re-linked after import."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font: AppTheme.bodyMedium
        color: AppTheme.bodyMediumColor
    }
    Row {
        spacing: 12

        ZTButton {
            objectName: "exportBackupButton"
            variant: ZTButtonVariant.Secondary
            icon: "upload"
            label: "Export Backup"
            isLoading: body.backupState.isExporting
            onPressed: body.controller.startExport()
        }
        ZTButton {
            objectName: "importBackupButton"
            variant: ZTButtonVariant.Secondary
            icon: "download"
            label: "Import Backup"
            isLoading: body.backupState.isImporting
            onPressed: body.controller.startImport()
        }
    }

    Loader {
        active: body.backupState.isConfirmingImport
        sourceComponent: ImportConfirmationDialog {
            parent: body.Window.window ? body.Window.window.contentItem : body
            answer: replaceAllData => body.controller.answerImportConfirmation(replaceAllData)
            Component.onCompleted: open()
        }
    }

    // A question still open when the section goes answers no.
    Component.onDestruction: if (body.backupState.isConfirmingImport) body.controller.answerImportConfirmation(false)
}
