pragma ComponentBehavior: Bound
import QtQuick
import Zt.Router

// Every branch's page stack, the current one shown; the others keep their
// pages and state. A path that matches no route shows the error page.
Item {
    id: outlet

    required property Router router

    // Where each page of the route table comes from. A screen registers its
    // page by replacing its stub here; the page's root declares the
    // properties `pageKey` (its location), `parameters` ({id: …} on item
    // pages) and `router` (to navigate: router.go("/songs/" + id)).
    readonly property var pages: ({
        "metronome": "qrc:/qt/qml/Zentrik/App/MetronomePage.qml",
        "live": "qrc:/qt/qml/Zentrik/App/LivePage.qml",
        "desktopSongs": "qrc:/qt/qml/Zentrik/App/DesktopSongsPage.qml",
        "desktopSetlists": "qrc:/qt/qml/Zentrik/App/DesktopSetlistsPage.qml",
        "desktopSettings": "qrc:/qt/qml/Zentrik/App/SettingsPage.qml",
        "songs": "qrc:/qt/qml/Zentrik/App/SongsPage.qml",
        "songEditor": "qrc:/qt/qml/Zentrik/App/SongEditorPage.qml",
        "setlists": "qrc:/qt/qml/Zentrik/App/SetlistsPage.qml",
        "setlistEditor": "qrc:/qt/qml/Zentrik/App/SetlistEditorPage.qml",
        "settings": "qrc:/qt/qml/Zentrik/App/SettingsPage.qml"
    })
    function pageSource(name) {
        return Qt.resolvedUrl(outlet.pages[name] ?? "StubPage.qml")
    }

    Repeater {
        model: outlet.router.branchCount

        BranchStack {
            required property int index
            objectName: "branch" + index
            anchors.fill: parent
            navigator: outlet.router.navigator(index)
            router: outlet.router
            pageSource: outlet.pageSource
            visible: index === outlet.router.state.branch && !outlet.router.state.unmatched
        }
    }

    RouterErrorPage {
        anchors.fill: parent
        visible: outlet.router.state.unmatched
        location: outlet.router.state.location
    }
}
