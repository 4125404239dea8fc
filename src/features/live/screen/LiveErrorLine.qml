import QtQuick
import Zentrik.Widgets
import Zentrik.LiveScreen

// Why the last start failed, one line under Play/Stop, until the next stop clears it.
Text {
    id: line

    required property var liveState

    readonly property var message: liveState.errorMessage

    objectName: "liveErrorMessage"
    visible: message !== undefined && message !== null && message !== ""
    text: visible ? message : ""
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    elide: Text.ElideRight
    maximumLineCount: 1
    font: AppTheme.labelMedium
    color: AppTheme.danger
}
