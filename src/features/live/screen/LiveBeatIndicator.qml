import QtQuick
import Zentrik.Widgets
import Zentrik.LiveScreen

// The beat indicator of the layout shown, registered as the screen's beat handle.
ZTBeatIndicator {
    id: indicator

    required property Item screen

    objectName: "liveBeatIndicator"
    beatsPerBar: screen.liveState.beatsPerBar
    Component.onCompleted: screen.beatIndicator = indicator
    Component.onDestruction: if (screen.beatIndicator === indicator) screen.beatIndicator = null
}
