import QtQuick
import Zentrik.Widgets
import Zentrik.App
import Zentrik.Songs
import Zt.Router

// The desktop Songs page: the list on the left, the editor of the song in the
// location ("/songs/<id>") on the right; a tap in the list goes there. With
// no song chosen no editor is open, so the rail's Play has nothing to play.
Item {
    id: page

    property string pageKey
    property var parameters: ({})
    property Router router
    readonly property string songId: parameters && parameters.id ? parameters.id : ""

    function forgetOpenSong() {
        if (page.songId === "")
            App.clearActiveEditorSong()
    }

    onSongIdChanged: forgetOpenSong()
    Component.onCompleted: forgetOpenSong()

    SongsScreen {
        id: list
        width: listPane.width
        height: parent.height
        controller: App ? App.songs : null
        selectedSongId: page.songId
        onSongTap: (songId) => page.router.go("/songs/" + songId)
        onExportRequested: (songId, title) => ExportSheet.showExportSheet(page, "song", songId, title)
    }

    // The two panes, list (two parts of the width) and editor (three), behind
    // their screens; a placeholder while no song is chosen.
    Rectangle {
        id: listPane
        z: -1
        width: (page.width - 24) / 5 * 2
        height: parent.height
        radius: 20
        color: AppTheme.surface
    }
    Rectangle {
        id: editorPane
        z: -1
        x: listPane.width + 24
        width: parent.width - x
        height: parent.height
        radius: 20
        color: AppTheme.surface

        ZTEmptyState {
            objectName: "songPlaceholder"
            anchors.centerIn: parent
            visible: page.songId === ""
            icon: "music_note"
            title: "Select a song to edit"
        }
    }

    Loader {
        id: editorLoader
        x: editorPane.x
        width: parent.width - x
        height: parent.height
        active: page.songId !== ""
        sourceComponent: SongEditorScreen {
            id: songEditor
            dependencies: App ? App.songEditor : null
            songId: page.songId
            linkedAudioSection: backingTrack

            SongEditorDialogHost {
                editor: songEditor
            }
        }
    }
    // Declared here: a component inside the loader's own would not see the editor.
    Component {
        id: backingTrack
        SongEditorLinkedAudio { form: editorLoader.item ? editorLoader.item.form : null }
    }
}
