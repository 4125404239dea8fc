import QtQuick
import Zentrik.App
import Zentrik.LiveScreen
import Zt.Router

// The "live" page under each section: the live screen over the application's
// live controller. Whoever opened it set the live-view context; the page's
// location tells which kind it plays.
Item {
    id: page

    property string pageKey
    property var parameters: ({})
    property Router router

    objectName: "livePage"

    LiveScreen {
        anchors.fill: parent
        focus: true
        controller: App.live
        contextKind: page.pageKey.startsWith("/songs/") ? "song"
                                                        : page.pageKey.startsWith("/setlists/") ? "setlist"
                                                                                                : "metronome"
        isMobile: !App.desktop
        close: () => page.router.pop()
    }
}
