import QtQuick
import Qt5Compat.GraphicalEffects

// Covers the start: the logo fades in (600 ms) and pulses; after a 2 s hold
// and once `isReady`, it cross-fades (400 ms) to `child`, which from then on
// is shown alone. `child` is built and running underneath the whole time.
Item {
    id: splash

    default property alias child: childHolder.data
    property bool isReady: false

    readonly property bool minimumTimeElapsed: _minimumTimeElapsed
    readonly property bool exitStarted: _exitStarted
    readonly property bool showsOnlyChild: _crossFade >= 1
    property bool _minimumTimeElapsed: false
    property bool _exitStarted: false
    property real _fadeIn: 0
    // Pulse scale, 1.0 to 1.07, and its progress t from 0 to 1.
    property real _pulseScale: 1
    readonly property real _pulse: (_pulseScale - 1) / 0.07
    property real _crossFade: 0

    function _holdFinished() {
        _minimumTimeElapsed = true
        _maybeStartExit()
    }
    function _maybeStartExit() {
        if (!_minimumTimeElapsed || !isReady || _exitStarted)
            return
        _exitStarted = true
        pulse.stop()
        crossFade.start()
    }

    onIsReadyChanged: if (isReady) _maybeStartExit()

    SequentialAnimation {
        id: sequence
        running: true
        NumberAnimation {
            target: splash
            property: "_fadeIn"
            from: 0
            to: 1
            duration: 600
            easing.type: Easing.OutCubic
        }
        ScriptAction {
            script: {
                pulse.start()
                hold.start()
            }
        }
    }
    SequentialAnimation {
        id: pulse
        loops: Animation.Infinite
        NumberAnimation { target: splash; property: "_pulseScale"; to: 1.07; duration: 500; easing.type: Easing.OutExpo }
        NumberAnimation { target: splash; property: "_pulseScale"; to: 1.0; duration: 500; easing.type: Easing.OutExpo }
    }
    Timer {
        id: hold
        interval: 2000
        onTriggered: splash._holdFinished()
    }
    NumberAnimation {
        id: crossFade
        target: splash
        property: "_crossFade"
        from: 0
        to: 1
        duration: 400
        easing.type: Easing.InOutCubic
    }

    // Released once the child shows alone: its blurred copies hold textures.
    Loader {
        anchors.fill: parent
        active: !splash.showsOnlyChild
        sourceComponent: Item {
            id: picture
            objectName: "splashPicture"
            anchors.fill: parent
            opacity: 1 - splash._crossFade
            readonly property real glowOpacity: 0.14 + 0.10 * splash._pulse
            readonly property real edgeDepth: 0.055 + 0.04 * splash._pulse
            readonly property real cornerSize: 0.075 + 0.055 * splash._pulse

            Rectangle {
                anchors.fill: parent
                color: "#0A0A0F"
            }

            Item {
                anchors.fill: parent
                opacity: picture.glowOpacity

                Repeater {
                    // Edge bands, each fading from its edge inwards.
                    model: [
                        { edge: "top", horizontal: false, reversed: false },
                        { edge: "bottom", horizontal: false, reversed: true },
                        { edge: "left", horizontal: true, reversed: false },
                        { edge: "right", horizontal: true, reversed: true }
                    ]
                    Rectangle {
                        required property var modelData
                        readonly property real depth: modelData.horizontal ? picture.width * picture.edgeDepth
                                                                           : picture.height * picture.edgeDepth
                        x: modelData.edge === "right" ? picture.width - width : 0
                        y: modelData.edge === "bottom" ? picture.height - height : 0
                        width: modelData.horizontal ? depth : picture.width
                        height: modelData.horizontal ? picture.height : depth
                        gradient: Gradient {
                            orientation: modelData.horizontal ? Gradient.Horizontal : Gradient.Vertical
                            GradientStop { position: modelData.reversed ? 1 : 0; color: AppTheme.withOpacity(AppTheme.accent, 0.82) }
                            GradientStop { position: modelData.reversed ? 0.65 : 0.35; color: AppTheme.withOpacity(AppTheme.accent, 0.18) }
                            GradientStop { position: modelData.reversed ? 0 : 1; color: "transparent" }
                        }
                    }
                }
                Repeater {
                    // Corner glows: a box in each corner with a radial gradient centred on the corner.
                    model: [Qt.point(0, 0), Qt.point(1, 0), Qt.point(0, 1), Qt.point(1, 1)]
                    RadialGradient {
                        required property point modelData
                        x: modelData.x * (picture.width - width)
                        y: modelData.y * (picture.height - height)
                        width: picture.width * picture.cornerSize
                        height: picture.height * picture.cornerSize
                        horizontalOffset: (modelData.x - 0.5) * width
                        verticalOffset: (modelData.y - 0.5) * height
                        horizontalRadius: 1.15 * Math.min(width, height)
                        verticalRadius: horizontalRadius
                        gradient: Gradient {
                            GradientStop { position: 0; color: AppTheme.withOpacity(AppTheme.accent, 0.9) }
                            GradientStop { position: 0.34; color: AppTheme.withOpacity(AppTheme.accent, 0.22) }
                            GradientStop { position: 1; color: "transparent" }
                        }
                    }
                }
            }

            Item {
                id: logoGroup
                anchors.centerIn: parent
                width: 336
                height: logo.height
                opacity: splash._fadeIn
                scale: splash._pulseScale

                Image {
                    id: logo
                    objectName: "splashLogo"
                    width: 336
                    height: sourceSize.height > 0 ? width * sourceSize.height / sourceSize.width : width
                    source: "qrc:/assets/images/splash_logo.png"
                    smooth: true
                    mipmap: true
                    z: 1
                }
                ColorOverlay {
                    id: tinted
                    anchors.fill: logo
                    source: logo
                    // Violet where the logo is; the copies below take 25 % of it.
                    color: AppTheme.accent
                    visible: false
                }
                GaussianBlur {
                    anchors.fill: logo
                    source: tinted
                    radius: 64
                    samples: 65
                    deviation: 28
                    opacity: 0.25 * 0.42
                    scale: 1.08
                    transparentBorder: true
                }
                GaussianBlur {
                    anchors.fill: logo
                    source: tinted
                    radius: 32
                    samples: 65
                    deviation: 12
                    opacity: 0.25 * 0.6
                    scale: 1.03
                    transparentBorder: true
                }
            }
        }
    }

    Item {
        id: childHolder
        anchors.fill: parent
        opacity: splash._crossFade
    }
}
