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

    SongEditorDialogHost {
        editor: page
    }
}
