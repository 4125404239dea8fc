import QtQuick
import Zentrik.App
import Zentrik.Setlists
import Zentrik.Widgets

// The desktop page of "/setlists" and "/setlists/<id>": the list (two parts of
// the width) beside the editor of the chosen setlist (three parts), or a
// placeholder while none is chosen.
Item {
    id: page

    property string pageKey
    property var parameters: ({})
    property var router
    readonly property string setlistId: parameters.id ?? ""

    // Without a chosen setlist no editor is open.
    function forgetOpenSetlist() {
        if (page.setlistId === "")
            App.clearActiveEditorSetlist()
    }

    objectName: "desktopSetlistsPage"
    onSetlistIdChanged: forgetOpenSetlist()
    Component.onCompleted: forgetOpenSetlist()

    readonly property real paneWidth: (width - 24) / 5

    Rectangle {
        id: listPane
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: page.paneWidth * 2
        radius: 20
        color: AppTheme.surface
        clip: true

        SetlistsScreen {
            anchors.fill: parent
            ownsPageFrame: false
            selectedSetlistId: page.setlistId
            controller: App.setlists
            onSetlistDeleting: setlistId => App.clearActiveEditorSetlist(setlistId)
            onSetlistTapped: setlistId => page.router.go("/setlists/" + setlistId)
            onExportRequested: (setlistId, title) => ExportSheet.showExportSheet(page, "setlist", setlistId, title)
        }
    }
    Rectangle {
        anchors { left: listPane.right; leftMargin: 24; right: parent.right; top: parent.top; bottom: parent.bottom }
        radius: 20
        color: AppTheme.surface
        clip: true

        SetlistEditorScreen {
            anchors.fill: parent
            visible: page.setlistId !== ""
            ownsPageFrame: false
            setlistId: page.setlistId
            controller: App.setlists
            stepDialogs: App.transitionStepDialogs
            onShownSetlist: watch => App.setActiveEditorSetlist(watch)
        }
        ZTEmptyState {
            objectName: "setlistPlaceholder"
            anchors.centerIn: parent
            visible: page.setlistId === ""
            icon: "queue_music"
            title: "Select a setlist to edit"
        }
    }
}
