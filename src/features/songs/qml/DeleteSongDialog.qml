import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zentrik.Widgets

// "Delete Song": confirms deleting one song; only "Delete" confirms.
Dialog {
    id: dialog

    property string question

    signal confirmed()

    modal: true
    anchors.centerIn: Overlay.overlay
    width: 420
    padding: 24
    title: "Delete Song"
    background: ZTDialogShape {}

    header: Text {
        topPadding: 24
        leftPadding: 24
        text: dialog.title
        textFormat: Text.PlainText
        font: AppTheme.titleLarge
        color: AppTheme.text
    }

    contentItem: ColumnLayout {
        spacing: 24

        Text {
            objectName: "deleteSongQuestion"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: dialog.question
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.secondaryText
        }
        ZTButtonRow {
            Layout.alignment: Qt.AlignRight
            ZTButton {
                objectName: "deleteSongCancelButton"
                variant: ZTButtonVariant.Secondary
                label: "Cancel"
                onPressed: dialog.close()
            }
            ZTButton {
                objectName: "deleteSongConfirmButton"
                variant: ZTButtonVariant.Destructive
                label: "Delete"
                onPressed: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
