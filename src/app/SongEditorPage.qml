import QtQuick
import Zentrik.App
import Zentrik.Songs
import Zt.Router

// The mobile song editor with its own page frame, for "/songs/<id>"; its live
// access bar opens the song's live route.
SongEditorScreen {
    id: page

    property string pageKey
    property var parameters: ({})
    property Router router

    ownsPageFrame: true
    isMobileLayout: true
    dependencies: App ? App.songEditor : null
    songId: parameters && parameters.id ? parameters.id : ""
    openLive: (songId) => page.router.go("/songs/" + songId + "/live")
    linkedAudioSection: Component {
        SongEditorLinkedAudio { form: page.form }
    }
    // The sheet is titled by the form's title, which the auto-save stores.
    onExportRequested: (songId) => ExportSheet.showExportSheet(page, "song", songId,
                                                               page.form ? page.form.state.titleText.trim() : "")

    SongEditorDialogHost {
        editor: page
    }
}
