import QtQuick
import Zentrik.Widgets
import Zentrik.LiveScreen

// What the musician looks at on stage: the one live playback of the live
// controller (free metronome, song or setlist), portrait or landscape by the
// space it gets. It shows the controller's state and calls its operations;
// beat flashes and tempo pulses act on the components directly.
Item {
    id: liveScreen

    // LiveScreenController: `state`, `transitionsEnabled`, togglePlayback(),
    // cancelStart(), jumpToPreviousSetlistSong(), jumpToNextSetlistSong().
    required property var controller
    // "metronome", "song" or "setlist": the live-view context's kind.
    property string contextKind: "metronome"
    property bool isMobile: false
    // Pops the live route.
    property var close: null

    readonly property var liveState: controller.state
    // The flags' rule; the controller may hold the user longer (`canLeave`
    // false while a start it began is still pending).
    readonly property bool closable: LiveScreenText.closable(liveState.isPlaying, liveState.isStarting,
                                                             liveState.isTransitioning, liveState.transitionMessage)
                                     && liveState.canLeave !== false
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
            Qt.callLater(liveScreen.forceActiveFocus)
    }

    Connections {
        target: liveScreen.controller
        function onStateChanged() { liveScreen.followState() }
    }

    // Desktop keys, wherever the focus is on the screen: Space plays and
    // stops in every state and is never passed on (its repeats are swallowed);
    // Escape cancels a pending start, leaves when the screen may be left, and
    // is passed on otherwise.
    Shortcut {
        sequence: "Space"
        enabled: liveScreen.isDesktop && liveScreen.visible
        autoRepeat: false
        onActivated: liveScreen.controller.togglePlayback()
    }
    Shortcut {
        sequence: "Escape"
        enabled: liveScreen.isDesktop && liveScreen.visible && (liveScreen.closable || liveScreen.liveState.isStarting)
        autoRepeat: false
        onActivated: liveScreen.liveState.isStarting ? liveScreen.controller.cancelStart() : liveScreen.leave()
    }
    Keys.onPressed: (event) => { event.accepted = liveScreen.isDesktop && event.key === Qt.Key_Space }
    TapHandler {
        enabled: liveScreen.isDesktop
        gesturePolicy: TapHandler.DragThreshold
        grabPermissions: PointerHandler.ApprovesTakeOverByAnything
        onPressedChanged: if (pressed) liveScreen.forceActiveFocus()
    }

    LiveSwipeUpDismiss {
        objectName: "liveSwipe"
        anchors.fill: parent
        dismissible: liveScreen.isMobile && liveScreen.closable
        onDismissed: liveScreen.leave()

        ZTAnimatedBackground {
            anchors.fill: parent

            Loader {
                id: layout
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                // Chosen once the screen has its size, so that no layout is built in vain.
                active: liveScreen.width > 0 && liveScreen.height > 0
                sourceComponent: liveScreen.isLandscape ? landscapeLayout : portraitLayout
            }
        }
    }

    Loader {
        // The mobile layout has its exit button in its top bar.
        active: liveScreen.isDesktop
        x: 16
        y: 16
        sourceComponent: LiveExitButton {
            objectName: "liveExitButton"
            closable: liveScreen.closable
            cancelsStart: liveScreen.liveState.isStarting
            onTriggered: liveScreen.leave()
            onCancelled: liveScreen.controller.cancelStart()
        }
    }

    Component {
        id: portraitLayout

        LivePortraitLayout {
            screen: liveScreen
        }
    }
    Component {
        id: landscapeLayout

        LiveLandscapeLayout {
            screen: liveScreen
        }
    }
}
