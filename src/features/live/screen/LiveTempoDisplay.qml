import QtQuick
import Zentrik.Widgets
import Zentrik.LiveScreen

// The tempo display of the layout shown, registered as the screen's tempo handle.
ZTBpmDisplay {
    id: display

    required property Item screen

    objectName: "liveBpmDisplay"
    bpm: screen.liveState.bpm
    label: "BPM"
    Component.onCompleted: screen.tempoDisplay = display
    Component.onDestruction: if (screen.tempoDisplay === display) screen.tempoDisplay = null
}
