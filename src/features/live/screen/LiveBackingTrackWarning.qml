import QtQuick
import Zentrik.Widgets

// Before Play (and while it plays): the song's backing track cannot be
// loaded, so the song plays without it. Hidden without a warning.
Row {
    id: warning

    required property var liveState

    readonly property var message: liveState.backingTrackWarning

    objectName: "liveBackingTrackWarning"
    visible: message !== undefined && message !== null && message !== ""
    spacing: 8

    ZTIcon {
        id: icon
        name: "warning"
        size: 18
        color: AppTheme.danger
    }
    Text {
        objectName: "liveBackingTrackWarningText"
        width: warning.width - icon.width - warning.spacing
        text: warning.visible ? warning.message : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font: AppTheme.labelMedium
        color: AppTheme.secondaryText
    }
}
