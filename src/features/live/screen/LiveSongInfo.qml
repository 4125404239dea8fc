import QtQuick
import Zentrik.Widgets
import Zentrik.LiveScreen

// The current song's position in the setlist ("2 / 5"; 0 / 0 for a single
// song) over its title; shown only while the state carries a title.
Column {
    id: info

    required property var liveState

    readonly property var title: liveState.currentSongTitle

    objectName: "liveSongInfo"
    visible: title !== undefined && title !== null
    spacing: 4

    Text {
        objectName: "liveSongPosition"
        width: parent.width
        text: (info.liveState.currentSongIndex ?? 0) + " / " + (info.liveState.totalSongs ?? 0)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font: AppTheme.numberFont(16, 500)
        color: AppTheme.secondaryText
    }
    Text {
        objectName: "liveSongTitle"
        width: parent.width
        text: info.title ?? ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        font: AppTheme.headlineMedium
        color: AppTheme.text
    }
}
