import QtQuick
import Zentrik.App
import Zentrik.Metronome
import Zt.Router

// The "/metronome" page: the metronome screen over the application's
// metronome controller and preset list.
Item {
    id: page

    property string pageKey
    property var parameters: ({})
    property Router router

    objectName: "metronomePage"

    MetronomeScreen {
        anchors.fill: parent
        controller: App.metronome
        presetList: App.metronomePresets
        isMobile: !App.desktop
        openLive: () => page.router.go("/metronome/live")
    }
}
