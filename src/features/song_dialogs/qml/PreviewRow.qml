import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zentrik.Widgets

// A play button (stop while playing) with its caption ("Playing..." while
// playing).
RowLayout {
    id: row

    property string buttonName
    property string caption
    property bool playing: false

    signal play()
    signal stop()

    spacing: 8

    ZTIconButton {
        objectName: row.buttonName
        enabled: row.enabled
        icon: row.playing ? "stop_circle" : "play_circle"
        accessibleName: row.playing ? "Stop preview" : row.caption
        opacity: enabled ? 1 : 0.4
        ToolTip.visible: hovered
        ToolTip.text: accessibleName
        onActivated: row.playing ? row.stop() : row.play()
    }
    Text {
        text: row.playing ? "Playing..." : row.caption
        textFormat: Text.PlainText
        font: AppTheme.bodyMedium
        color: AppTheme.secondaryText
    }
}
