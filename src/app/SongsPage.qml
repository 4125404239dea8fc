import QtQuick
import Zentrik.App
import Zentrik.Songs
import Zt.Router

// The mobile songs list with its own page frame; a tap opens the song.
SongsScreen {
    id: page

    property string pageKey
    property var parameters: ({})
    property Router router

    ownsPageFrame: true
    controller: App ? App.songs : null
    onOpenSong: (songId) => page.router.go("/songs/" + songId)
    onExportRequested: (songId, title) => ExportSheet.showExportSheet(page, "song", songId, title)
}
