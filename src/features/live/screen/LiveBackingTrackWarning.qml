import QtQuick
import Zentrik.Widgets

// Before Play (and while it plays): the song's backing track cannot be
// loaded, so the song plays without it. Centred; hidden without a warning.
Item {
    id: warning

    required property var liveState

    readonly property var message: liveState.backingTrackWarning

    objectName: "liveBackingTrackWarning"
    visible: message !== undefined && message !== null && message !== ""
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        ZTIcon {
            id: icon
            name: "warning"
            size: 18
            color: AppTheme.danger
        }
        Text {
            objectName: "liveBackingTrackWarningText"
            width: Math.min(implicitWidth, warning.width - icon.width - row.spacing)
            text: warning.visible ? warning.message : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: AppTheme.labelMedium
            color: AppTheme.secondaryText
        }
    }
}
