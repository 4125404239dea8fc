import QtQuick
import QtQuick.Shapes as Shapes
import Qt5Compat.GraphicalEffects

// The backdrop of every page: a near-black gradient whose direction turns once
// every 8 s and three faint violet orbs circling anchors placed by the window's
// size; `child` fills the area above them. It runs behind every screen for
// hours, so it advances on one coarse timer (`frameInterval`) instead of every
// display frame; the motion is slow and blurred enough not to show the steps.
Item {
    id: background

    default property alias child: content.data
    property int frameInterval: 50
    // The gradient and the orbs without the child: what glass cards blur.
    readonly property Item scenery: sceneryLayer

    readonly property real windowWidth: Window.width
    readonly property real windowHeight: Window.height
    property real _elapsed: 0
    readonly property real _startedAt: Date.now()

    function phase(periodMs) { return (_elapsed % periodMs) / periodMs }

    clip: true

    Timer {
        interval: background.frameInterval
        repeat: true
        running: background.visible
        onTriggered: background._elapsed = Date.now() - background._startedAt
    }

    Item {
        id: sceneryLayer
        anchors.fill: parent

        Shapes.Shape {
            id: gradientLayer
            anchors.fill: parent
            readonly property real angle: 2 * Math.PI * background.phase(8000)

            Shapes.ShapePath {
                strokeWidth: -1
                fillGradient: Shapes.LinearGradient {
                    x1: (1 + Math.cos(gradientLayer.angle)) * gradientLayer.width / 2
                    y1: (1 + Math.sin(gradientLayer.angle)) * gradientLayer.height / 2
                    x2: (1 - Math.cos(gradientLayer.angle)) * gradientLayer.width / 2
                    y2: (1 - Math.sin(gradientLayer.angle)) * gradientLayer.height / 2
                    GradientStop { position: 0; color: "#0A0A0F" }
                    GradientStop { position: 0.5; color: "#0D0D0F" }
                    GradientStop { position: 1; color: "#06060A" }
                }
                PathLine { x: gradientLayer.width; y: 0 }
                PathLine { x: gradientLayer.width; y: gradientLayer.height }
                PathLine { x: 0; y: gradientLayer.height }
                PathLine { x: 0; y: 0 }
            }
        }

        Repeater {
            model: [
                { period: 6000, diameter: 250, opacity: 0.1, fx: 0.75, fy: 0.15 },
                { period: 10000, diameter: 200, opacity: 0.08, fx: 0.15, fy: 0.65 },
                { period: 14000, diameter: 150, opacity: 0.06, fx: 0.6, fy: 0.5 }
            ]

            Item {
                id: orb
                required property var modelData
                readonly property real turn: 2 * Math.PI * background.phase(modelData.period)
                readonly property real diameter: modelData.diameter
                objectName: "orb" + modelData.period
                // The orb's box in window proportions, whatever area the background fills.
                x: background.windowWidth * modelData.fx + Math.sin(turn) * background.windowWidth * 0.15 - diameter / 2
                y: background.windowHeight * modelData.fy + Math.cos(turn) * background.windowHeight * 0.15 - diameter / 2
                width: diameter
                height: diameter

                RectangularGlow {
                    // Spread radius 80, blur radius 150.
                    anchors.fill: parent
                    anchors.margins: -80
                    glowRadius: 75
                    spread: 0
                    cornerRadius: width / 2 + glowRadius
                    color: AppTheme.withOpacity(AppTheme.accent, orb.modelData.opacity)
                }
            }
        }
    }

    Item {
        id: content
        anchors.fill: parent
    }
}
