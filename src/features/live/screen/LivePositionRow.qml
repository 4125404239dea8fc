import QtQuick
import Zentrik.Widgets
import Zentrik.LiveScreen

// The meter in the numeric font, then "Bar 3 · Beat 2" or "Stopped".
Row {
    id: row

    required property var liveState

    spacing: 16

    Text {
        objectName: "liveMeter"
        anchors.verticalCenter: parent.verticalCenter
        text: row.liveState.beatsPerBar + "/" + row.liveState.beatUnit
        textFormat: Text.PlainText
        font: AppTheme.numberFont(24, 600)
        color: AppTheme.text
    }
    Text {
        objectName: "livePosition"
        anchors.verticalCenter: parent.verticalCenter
        text: LiveScreenText.positionText(row.liveState.isPlaying, row.liveState.barIndex, row.liveState.barLabel,
                                          row.liveState.beatIndex)
        textFormat: Text.PlainText
        font: AppTheme.bodyLarge
        color: AppTheme.secondaryText
    }
}
