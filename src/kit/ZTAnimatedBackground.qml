import QtQuick

// The backdrop of every page: a near-black gradient whose direction turns once
// every 8 s and three faint violet orbs circling anchors placed by the window's
// size; `child` fills the area above them.
//
// It runs behind every screen for hours, so it is drawn cheaply: the scenery
// (all soft gradients and blur) is painted into a small image, an eighth of the
// resolution, on one coarse timer (`frameInterval`) instead of every display
// frame, and scaled up smoothly. An orb's glow (blur radius 150, spread 80) is
// painted as the radial fall-off of a blurred disc. Neither the steps nor the
// scaling show.
Item {
    id: background

    default property alias child: content.data
    property int frameInterval: 250
    // How much coarser than the screen the scenery is painted.
    property real sceneryScale: 8
    // The gradient and the orbs without the child: what glass cards blur.
    readonly property Item scenery: scenery

    readonly property real windowWidth: Window.width
    readonly property real windowHeight: Window.height
    // Phases of the four clocks (8 s gradient, 6 s, 10 s and 14 s orbs), 0 to 1.
    property real _elapsed: 0
    readonly property real _startedAt: Date.now()
    readonly property var orbs: [
        { period: 6000, diameter: 250, opacity: 0.1, fx: 0.75, fy: 0.15 },
        { period: 10000, diameter: 200, opacity: 0.08, fx: 0.15, fy: 0.65 },
        { period: 14000, diameter: 150, opacity: 0.06, fx: 0.6, fy: 0.5 }
    ]

    function phase(periodMs) { return (_elapsed % periodMs) / periodMs }

    // The orb's centre in window proportions, whatever area the background fills.
    function orbCentre(orb) {
        const turn = 2 * Math.PI * phase(orb.period)
        return Qt.point(windowWidth * orb.fx + Math.sin(turn) * windowWidth * 0.15,
                        windowHeight * orb.fy + Math.cos(turn) * windowHeight * 0.15)
    }

    clip: true

    Timer {
        interval: background.frameInterval
        repeat: true
        running: background.visible
        triggeredOnStart: true
        onTriggered: {
            background._elapsed = Date.now() - background._startedAt
            scenery.requestPaint()
        }
    }

    Canvas {
        id: scenery
        objectName: "scenery"
        width: Math.max(1, Math.ceil(background.width / background.sceneryScale))
        height: Math.max(1, Math.ceil(background.height / background.sceneryScale))
        scale: background.sceneryScale
        transformOrigin: Item.TopLeft
        smooth: true
        renderTarget: Canvas.Image
        renderStrategy: Canvas.Immediate

        onPaint: {
            const ctx = getContext("2d")
            const s = background.sceneryScale
            const w = width
            const h = height
            const angle = 2 * Math.PI * background.phase(8000)
            const gradient = ctx.createLinearGradient(w / 2 * (1 + Math.cos(angle)), h / 2 * (1 + Math.sin(angle)),
                                                      w / 2 * (1 - Math.cos(angle)), h / 2 * (1 - Math.sin(angle)))
            gradient.addColorStop(0, "#0A0A0F")
            gradient.addColorStop(0.5, "#0D0D0F")
            gradient.addColorStop(1, "#06060A")
            ctx.fillStyle = gradient
            ctx.fillRect(0, 0, w, h)

            // A disc of radius diameter / 2 + 80 blurred with sigma 75: its
            // opacity falls from full to none over about two sigmas either side.
            const sigma = 75
            const falloff = [[-2, 0.977], [-1, 0.841], [0, 0.5], [1, 0.159], [2, 0.023], [3, 0]]
            for (const orb of background.orbs) {
                const centre = background.orbCentre(orb)
                const disc = orb.diameter / 2 + 80
                const outer = disc + 3 * sigma
                const glow = ctx.createRadialGradient(centre.x / s, centre.y / s, 0, centre.x / s, centre.y / s, outer / s)
                glow.addColorStop(0, Qt.rgba(AppTheme.accent.r, AppTheme.accent.g, AppTheme.accent.b, orb.opacity))
                for (const [sigmas, share] of falloff) {
                    const radius = Math.max(0, disc + sigmas * sigma)
                    glow.addColorStop(radius / outer,
                                      Qt.rgba(AppTheme.accent.r, AppTheme.accent.g, AppTheme.accent.b, orb.opacity * share))
                }
                ctx.fillStyle = glow
                ctx.fillRect((centre.x - outer) / s, (centre.y - outer) / s, 2 * outer / s, 2 * outer / s)
            }
        }
    }

    Item {
        id: content
        anchors.fill: parent
    }
}
