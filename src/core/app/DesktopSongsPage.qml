import QtQuick
import Zentrik.Widgets
import Zentrik.App
import Zentrik.Export
import Zentrik.Songs
import Zt.Router

// The desktop Songs page: the list on the left, the editor of the song in the
// location ("/songs/<id>") on the right; a tap in the list goes there.
Item {
    id: page

    property string pageKey
    property var parameters: ({})
    property Router router
    readonly property string songId: parameters && parameters.id ? parameters.id : ""

    SongsScreen {
        id: list
        width: 420
        height: parent.height
        controller: App ? App.songs : null
        selectedSongId: page.songId
        onSongTap: (songId) => page.router.go("/songs/" + songId)
        onExportRequested: (songId, title) => ExportSheet.showExportSheet(page, "song", songId, title)
    }

    Rectangle {
        x: list.width
        width: 1
        height: parent.height
        color: AppTheme.border
    }

    Loader {
        id: editorLoader
        x: list.width + 1
        width: parent.width - x
        height: parent.height
        active: page.songId !== ""
        sourceComponent: SongEditorScreen {
            dependencies: App ? App.songEditor : null
            songId: page.songId
            linkedAudioSection: backingTrack
        }
    }
    // Declared here: a component inside the loader's own would not see the editor.
    Component {
        id: backingTrack
        SongEditorLinkedAudio { form: editorLoader.item ? editorLoader.item.form : null }
    }
}
