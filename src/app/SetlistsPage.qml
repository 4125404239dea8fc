import QtQuick
import Zentrik.App
import Zentrik.Setlists

// The page of "/setlists" on the mobile variant: the list in its own page
// frame; a tap opens the setlist's editor page, "Export" the export sheet.
Item {
    id: page

    property string pageKey
    property var parameters: ({})
    property var router

    SetlistsScreen {
        anchors.fill: parent
        controller: App.setlists
        onSetlistDeleting: setlistId => App.clearActiveEditorSetlist(setlistId)
        onSetlistTapped: setlistId => page.router.go("/setlists/" + setlistId)
        onExportRequested: (setlistId, title) => ExportSheet.showExportSheet(page, "setlist", setlistId, title)
    }
}
