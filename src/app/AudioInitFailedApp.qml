import QtQuick
import Zentrik.Widgets

// Shown instead of the application when the audio engine could not start:
// the user can only quit.
Rectangle {
    id: failed

    // The failure's text: shown as plain text.
    property string errorText

    objectName: "audioInitFailed"
    color: AppTheme.background

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 520)
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            // The icon font's crossed-out speaker.
            text: "volume_off"
            font.family: AppTheme.iconFamily
            font.pixelSize: 56
            color: AppTheme.danger
            Accessible.ignored: true
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Audio Unavailable"
            textFormat: Text.PlainText
            font: AppTheme.headlineLarge
            color: AppTheme.text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Zentrik could not start the audio engine.\nPlease restart the app."
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.bodyMediumColor
        }
        Text {
            objectName: "audioError"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: failed.errorText
            textFormat: Text.PlainText
            font: AppTheme.labelSmall
            color: AppTheme.labelSmallColor
        }
    }
}
