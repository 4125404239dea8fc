pragma ComponentBehavior: Bound
import QtQuick
import Zentrik.Widgets

// What the musician looks at on stage: the one live playback of the live
// controller (free metronome, song or setlist), portrait or landscape by the
// space it gets. It shows the controller's state and calls its operations;
// beat flashes and tempo pulses act on the components directly.
Item {
    id: screen

    // LiveScreenController: `state`, `transitionsEnabled`, togglePlayback(),
    // jumpToPreviousSetlistSong(), jumpToNextSetlistSong().
    required property var controller
    // "metronome", "song" or "setlist": the live-view context's kind.
    property string contextKind: "metronome"
    property bool isMobile: false
    // Pops the live route.
    property var close: null

    readonly property var liveState: controller.state
    readonly property bool closable: LiveScreenText.closable(liveState.isPlaying, liveState.isStarting,
                                                             liveState.isTransitioning, liveState.transitionMessage)
    readonly property bool isLandscape: width > height
    readonly property bool isDesktop: !isMobile
    // The tempo display and beat indicator of the layout shown (null while hidden).
    property Item tempoDisplay: null
    property Item beatIndicator: null
    // The event rows, replaced only when the events change.
    property var currentEvents: []
    property var nextEvents: []

    property int _lastPulseIndex: 0
    property int _lastBeatIndex: 0

    function leave() {
        if (closable && typeof close === "function")
            close()
    }
    function followState() {
        const s = controller.state
        if (s.pulseIndex === 1 && _lastPulseIndex !== 1 && tempoDisplay && tempoDisplay.visible)
            tempoDisplay.pulse()
        if (s.beatIndex !== _lastBeatIndex && s.beatIndex > 0 && beatIndicator && beatIndicator.visible)
            beatIndicator.activateBeat(s.beatIndex, KitSupport.accentLevelOf(s.accentLevel))
        _lastPulseIndex = s.pulseIndex
        _lastBeatIndex = s.beatIndex
        followEvents(s)
    }
    function followEvents(s) {
        if (!LiveScreenText.sameEvents(currentEvents, s.currentEvents))
            currentEvents = s.currentEvents
        if (!LiveScreenText.sameEvents(nextEvents, s.nextEvents))
            nextEvents = s.nextEvents
    }

    objectName: "liveScreen"
    focus: true
    Component.onCompleted: {
        _lastPulseIndex = liveState.pulseIndex
        _lastBeatIndex = liveState.beatIndex
        followEvents(liveState)
        if (isDesktop)
            Qt.callLater(screen.forceActiveFocus)
    }

    Connections {
        target: screen.controller
        function onStateChanged() { screen.followState() }
    }

    // Desktop keys, wherever the focus is on the screen: Space plays and
    // stops in every state and is never passed on (its repeats are swallowed);
    // Escape leaves only when the screen may be left, else it is passed on.
    Shortcut {
        sequence: "Space"
        enabled: screen.isDesktop && screen.visible
        autoRepeat: false
        onActivated: screen.controller.togglePlayback()
    }
    Shortcut {
        sequence: "Escape"
        enabled: screen.isDesktop && screen.visible && screen.closable
        autoRepeat: false
        onActivated: screen.leave()
    }
    Keys.onPressed: (event) => { event.accepted = screen.isDesktop && event.key === Qt.Key_Space }
    TapHandler {
        enabled: screen.isDesktop
        gesturePolicy: TapHandler.DragThreshold
        grabPermissions: PointerHandler.ApprovesTakeOverByAnything
        onPressedChanged: if (pressed) screen.forceActiveFocus()
    }

    LiveSwipeUpDismiss {
        id: swipe
        anchors.fill: parent
        dismissible: screen.isMobile && screen.closable
        onDismissed: screen.leave()

        ZTAnimatedBackground {
            anchors.fill: parent

            Loader {
                id: layout
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                sourceComponent: screen.isLandscape ? landscapeLayout : portraitLayout
            }
        }
    }

    LiveExitButton {
        objectName: "liveExitButton"
        visible: screen.isDesktop
        x: 16
        y: 16
        closable: screen.closable
        onTriggered: screen.leave()
    }

    Component {
        id: portraitLayout

        LivePortraitLayout {
            screen: screen
        }
    }
    Component {
        id: landscapeLayout

        LiveLandscapeLayout {
            screen: screen
        }
    }
}
