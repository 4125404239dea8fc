import QtQuick
import Zentrik.App
import Zentrik.Setlists

// The page of "/setlists/<id>" on the mobile variant: the editor in its own
// page frame, its Export action opening the export sheet and its live access
// bar opening the setlist's live view.
Item {
    id: page

    property string pageKey
    property var parameters: ({})
    property var router
    readonly property string setlistId: parameters.id ?? ""

    SetlistEditorScreen {
        id: editor
        anchors.fill: parent
        setlistId: page.setlistId
        controller: App.setlists
        stepDialogs: App.transitionStepDialogs
        onShownSetlist: watch => App.setActiveEditorSetlist(watch)
        isMobileLayout: true
        openLive: () => {
            if (App.setLiveContextForSetlist(editor.watch))
                page.router.go("/setlists/" + page.setlistId + "/live")
        }
        onExportRequested: (setlistId, title) => ExportSheet.showExportSheet(page, "setlist", setlistId, title)
    }
}
