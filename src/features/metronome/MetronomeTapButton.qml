import QtQuick
import Zentrik.Widgets
import Zentrik.Metronome

// The 64-point TAP circle: shrinks while pressed; after a tap its feedback ring
// swells behind it, larger when the tap produced a tempo.
ZTPressable {
    id: tap

    // The ring's last outcome, for tests and the ring's look.
    property bool lastDetected: false

    signal tapped()

    function playFeedback(detected) {
        lastDetected = detected
        ringAnimation.restart()
    }

    objectName: "tap-tempo-button"
    width: 64
    height: 64
    pressFeedback: false
    focusRingRadius: 32
    scale: isPressed ? 0.95 : 1
    Behavior on scale {
        NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
    }
    onActivated: tapped()
    Accessible.name: "Tap tempo"

    background: Item {
        Item {
            id: ring
            objectName: "tap-tempo-feedback-ring"
            property real grow: 1
            anchors.centerIn: parent
            width: 64
            height: 64
            scale: grow
            opacity: 0
            visible: opacity > 0

            ZTGlow {
                blurRadius: tap.lastDetected ? 24 : 16
                boxRadius: 32
                color: AppTheme.withOpacity(AppTheme.accent, tap.lastDetected ? 0.34 : 0.22)
            }
            Rectangle {
                anchors.fill: parent
                radius: 32
                color: "transparent"
                border.width: 2
                border.color: AppTheme.withOpacity(AppTheme.accent, tap.lastDetected ? 0.34 : 0.22)
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 32
            color: tap.isHovered ? AppTheme.withOpacity(AppTheme.accent, AppTheme.hoverGlowOpacity) : "transparent"
            border.width: 2
            border.color: AppTheme.accent
        }
    }
    contentItem: Text {
        text: "TAP"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: AppTheme.labelLarge
        color: AppTheme.text
    }

    ParallelAnimation {
        id: ringAnimation
        NumberAnimation {
            target: ring
            property: "grow"
            from: 1
            to: tap.lastDetected ? 1.46 : 1.32
            duration: 300
            easing.type: Easing.OutCubic
        }
        SequentialAnimation {
            NumberAnimation { target: ring; property: "opacity"; from: 0; to: 1; duration: 75 }
            NumberAnimation { target: ring; property: "opacity"; to: 0; duration: 225 }
        }
    }
}
