import QtQuick

// The page of "/setlists" on the mobile variant: the list in its own page
// frame; a tap opens the setlist's editor page.
Item {
    id: page

    property string pageKey
    property var parameters: ({})
    property var router

    SetlistsScreen {
        anchors.fill: parent
        onSetlistTapped: setlistId => page.router.go("/setlists/" + setlistId)
    }
}
