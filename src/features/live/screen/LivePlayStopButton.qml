import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Widgets
import Zentrik.LiveScreen

// The round 112-point Play/Stop button; disabled while starting. It reads
// Stop while playing and while a finished song's backing track sounds on.
// While playing a glow breathes around it (1.5 s out, 1.5 s back).
ZTPressable {
    id: button

    required property var liveState

    readonly property bool isPlaying: liveState.isPlaying
    readonly property bool isStarting: liveState.isStarting
    readonly property bool offersStop: isPlaying || liveState.backingTrackPlaysOn === true
    readonly property string label: LiveScreenText.playButtonLabel(isStarting, offersStop)
    property real glowPhase: 0

    signal toggle()

    objectName: "livePlayStopButton"
    width: 112
    height: 112
    enabled: !isStarting
    focusRingRadius: 56
    focusRingInset: 4
    onActivated: toggle()
    Accessible.name: label
    ToolTip.visible: isHovered
    ToolTip.text: label

    onIsPlayingChanged: isPlaying ? glowAnimation.restart() : glowAnimation.stopAndReset()
    Component.onCompleted: if (isPlaying) glowAnimation.start()

    SequentialAnimation {
        id: glowAnimation
        function stopAndReset() {
            stop()
            button.glowPhase = 0
        }
        loops: Animation.Infinite
        NumberAnimation { target: button; property: "glowPhase"; from: 0; to: 1; duration: 1500; easing.type: Easing.InOutSine }
        NumberAnimation { target: button; property: "glowPhase"; from: 1; to: 0; duration: 1500; easing.type: Easing.InOutSine }
    }

    background: Item {
        ZTGlow {
            objectName: "livePlayGlow"
            visible: button.isPlaying
            blurRadius: 20 + 20 * button.glowPhase
            boxRadius: 56
            color: AppTheme.withOpacity(AppTheme.accent, 0.25 + 0.25 * button.glowPhase)
        }
        Rectangle {
            anchors.fill: parent
            radius: 56
            color: button.enabled ? AppTheme.accent : AppTheme.withOpacity(AppTheme.accent, AppTheme.disabledOpacity)
            border.width: button.isHovered && button.enabled ? 2 : 0
            border.color: AppTheme.accentLight
        }
    }
    contentItem: Item {
        ZTIcon {
            anchors.centerIn: parent
            name: LiveScreenText.playButtonIcon(button.isStarting, button.offersStop)
            size: 44
            color: AppTheme.text
        }
    }
}
