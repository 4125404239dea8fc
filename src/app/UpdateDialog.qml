import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Widgets
import Zentrik.Updates

// The update dialog, modal inside the application frame (its parent): version, release
// notes as plain text, Close and Download.
Popup {
    id: popup

    required property DesktopUpdateDialog dialog

    objectName: "updateDialog"
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: dialog.state.open
    anchors.centerIn: parent
    width: Math.min(440, (parent ? parent.width : 440) - 48)
    padding: 32
    background: ZTDialogShape {}

    contentItem: Column {
        spacing: 20

        Row {
            width: parent.width
            spacing: 12

            Text {
                text: "system_update"
                font.family: AppTheme.iconFamily
                font.pixelSize: 28
                color: AppTheme.accent
                Accessible.ignored: true
            }
            Text {
                width: parent.width - 28 - 12 - closeCross.width - 12
                anchors.verticalCenter: parent.verticalCenter
                text: "Update Available"
                textFormat: Text.PlainText
                font: AppTheme.headlineMedium
                color: AppTheme.text
            }
            ZTButton {
                id: closeCross
                objectName: "updateDialogCross"
                variant: ZTButtonVariant.Secondary
                icon: "close"
                label: ""
                width: 40
                height: 40
                ToolTip.visible: hovered
                ToolTip.text: "Close"
                Accessible.name: "Close"
                onPressed: popup.dialog.close()
            }
        }

        Rectangle {
            width: versionText.implicitWidth + 20
            height: versionText.implicitHeight + 8
            radius: 8
            color: AppTheme.withOpacity(AppTheme.accent, 0.12)

            Text {
                id: versionText
                objectName: "updateVersion"
                anchors.centerIn: parent
                text: "v" + popup.dialog.state.version
                textFormat: Text.PlainText
                font: AppTheme.labelMedium
                color: AppTheme.accent
            }
        }

        Flickable {
            width: parent.width
            height: Math.min(200, notes.implicitHeight)
            contentHeight: notes.implicitHeight
            clip: true

            Text {
                id: notes
                objectName: "updateReleaseNotes"
                width: parent.width
                wrapMode: Text.WordWrap
                text: popup.dialog.state.releaseNotes
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.bodyMediumColor
            }
        }

        Row {
            width: parent.width
            spacing: 12

            ZTButton {
                objectName: "updateDialogClose"
                width: (parent.width - 12) / 2
                height: 48
                variant: ZTButtonVariant.Secondary
                label: "Close"
                onPressed: popup.dialog.close()
            }
            ZTButton {
                objectName: "updateDialogDownload"
                width: (parent.width - 12) / 2
                height: 48
                label: "Download"
                icon: "download"
                onPressed: popup.dialog.download()
            }
        }
    }
}
