import QtQuick
import QtQuick.Window
import Zentrik.Widgets
import Zentrik.Songs
import Zentrik.SongsTestBench

// The desktop songs page as the screenshots show it: the list on the left,
// the editor of the selected song on the right.
Window {
    id: window

    property string selectedSongId
    // The list is made when this turns true (so its start can be timed).
    property bool showsList: true
    readonly property alias editor: editor

    width: 1440
    height: 900
    visible: true
    color: AppTheme.background
    title: "Songs"

    ZTAnimatedBackground {
        anchors.fill: parent
    }

    Loader {
        id: songs
        objectName: "songsPane"
        width: 440
        height: parent.height
        active: window.showsList
        sourceComponent: SongsScreen {
            controller: SongsTestBench.list
            selectedSongId: window.selectedSongId
            onSongTap: (songId) => window.selectedSongId = songId
        }
    }

    Rectangle {
        x: songs.width
        width: 1
        height: parent.height
        color: AppTheme.border
    }

    SongEditorScreen {
        id: editor
        x: songs.width + 1
        width: parent.width - x
        height: parent.height
        visible: window.selectedSongId !== ""
        dependencies: SongsTestBench.editor
        songId: window.selectedSongId
    }
}
