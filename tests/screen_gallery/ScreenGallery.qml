import QtQuick
import QtQuick.Window
import Zentrik.Widgets
import Zentrik.Metronome
import Zentrik.LiveScreen
import Zentrik.TestSupport
import Zentrik.TestSupport.Metronome

// One page per screen and state; the window takes each page's size
// (desktop 1280×800 or 800×1000, mobile 390×844).
Window {
    id: gallery

    readonly property var desktop: ({ width: 1280, height: 800 })
    readonly property var desktopPortrait: ({ width: 800, height: 1000 })
    readonly property var mobile: ({ width: 390, height: 844 })

    readonly property var songEvents: ({
        currentEvents: [{ kind: "songMarker", label: "Chorus", barLabel: "17" }],
        nextEvents: [{ kind: "tempoChange", bpm: 132, beatsPerBar: 3, beatUnit: 4, barLabel: "25" },
                     { kind: "loop", iteration: 1, totalIterations: 2, isStart: true, barLabel: "25" }]
    })
    readonly property var playing: Object.assign({
        isPlaying: true, bpm: 128, barIndex: 17, barLabel: "17", beatIndex: 1, pulseIndex: 1, accentLevel: "high",
        currentSongTitle: "Midnight Run", currentSongIndex: 2, totalSongs: 6
    }, songEvents)
    readonly property var metronomePlaying: ({
        isPlaying: true, bpm: 120, barIndex: 42, beatIndex: 1, pulseIndex: 1, accentLevel: "high",
        intervalRemainingSeconds: 65, maxDurationRemainingSeconds: 7500,
        nextEvents: [{ kind: "intervalStep", bpm: 125, barLabel: undefined }]
    })
    readonly property var countIn: ({
        isPlaying: true, isTransitioning: true, transitionMessage: "Count-in: 2 bars", bpm: 96, barIndex: 1,
        barLabel: "-2", beatIndex: 3, currentSongTitle: "Midnight Run", currentSongIndex: 2, totalSongs: 6
    })
    readonly property var pause: ({
        isPlaying: true, isTransitioning: true, transitionMessage: "Pause: 00:12", currentSongTitle: "Slow Burn",
        currentSongIndex: 3, totalSongs: 6
    })
    readonly property var manual: ({
        isTransitioning: true, isWaitingForManualAdvance: true, transitionMessage: "Press Play to continue",
        bpm: 84, beatsPerBar: 6, beatUnit: 8, currentSongTitle: "Slow Burn", currentSongIndex: 3, totalSongs: 6
    })
    readonly property var complete: ({
        isTransitioning: true, transitionMessage: "Setlist complete", barIndex: 64, currentSongTitle: "Encore",
        currentSongIndex: 6, totalSongs: 6
    })
    readonly property var failed: ({ errorMessage: "Audio unavailable. Please check your device audio settings." })

    readonly property var pages: [
        { name: "metronome-desktop", size: desktop, metronome: true },
        { name: "metronome-desktop-interval-presets", size: ({ width: 1280, height: 1900 }), metronome: true,
          expanded: true },
        { name: "metronome-mobile", size: mobile, metronome: true, mobile: true },
        { name: "live-desktop-idle", size: desktop, context: "metronome", state: ({}) },
        { name: "live-desktop-metronome-playing", size: desktop, context: "metronome", state: metronomePlaying },
        { name: "live-desktop-setlist-playing", size: desktop, context: "setlist", state: playing },
        { name: "live-desktop-count-in", size: desktop, context: "song", state: countIn },
        { name: "live-desktop-portrait-playing", size: desktopPortrait, context: "metronome", state: metronomePlaying },
        { name: "live-desktop-portrait-pause", size: desktopPortrait, context: "setlist", state: pause },
        { name: "live-desktop-portrait-manual", size: desktopPortrait, context: "setlist", state: manual },
        { name: "live-desktop-portrait-complete", size: desktopPortrait, context: "setlist", state: complete },
        { name: "live-desktop-portrait-failed-start", size: desktopPortrait, context: "metronome", state: failed },
        { name: "live-mobile-idle", size: mobile, context: "metronome", state: ({}), mobile: true },
        { name: "live-mobile-playing", size: mobile, context: "setlist", state: playing, mobile: true },
        { name: "live-mobile-count-in", size: mobile, context: "song", state: countIn, mobile: true },
        { name: "live-mobile-pause", size: mobile, context: "setlist", state: pause, mobile: true },
        { name: "live-mobile-manual", size: mobile, context: "setlist", state: manual, mobile: true },
        { name: "live-mobile-complete", size: mobile, context: "setlist", state: complete, mobile: true },
    ]
    readonly property var pageNames: pages.map((page) => page.name)
    property string currentPage: pageNames[0]
    readonly property var page: pages.find((candidate) => candidate.name === currentPage) ?? pages[0]

    width: page.size.width
    height: page.size.height
    visible: true
    color: AppTheme.background
    title: "Screens – " + page.name

    FakeLiveController { id: live }

    Component.onCompleted: {
        MetronomeRig.addPreset("p1", "Ballad", 72, "one")
        MetronomeRig.addPreset("p2", "Funk 16ths", 104, "four")
        MetronomeRig.addPreset("p3", "Shuffle", 132, "three")
        MetronomeRig.controller.setIntervalModeEnabled(true)
        MetronomeRig.controller.setBpmStepEnabled(true)
        MetronomeRig.controller.setMaximumDurationEnabled(true)
        MetronomeRig.controller.setMaximumDurationMinutes(4)
        MetronomeRig.controller.setMaximumDurationSeconds(30)
        MetronomeRig.controller.setAccentAt(2, "low")
    }

    // Each page starts from a fresh screen.
    onPageChanged: {
        pageLoader.active = false
        if (!page.metronome)
            live.show(Object.assign({}, page.state, { beatIndex: 0, pulseIndex: 0 }))
        pageLoader.active = true
        // The page's beat arrives as a tick: it lights its dot and swells the tempo.
        if (!page.metronome && page.state.isPlaying)
            live.tick({ beatIndex: page.state.beatIndex ?? 0, pulseIndex: page.state.pulseIndex ?? 0 })
    }

    Loader {
        id: pageLoader
        anchors.fill: parent
        sourceComponent: gallery.page.metronome ? metronomePage : livePage
    }

    Component {
        id: metronomePage
        MetronomeScreen {
            controller: MetronomeRig.controller
            presetList: MetronomeRig.presetList
            isMobile: gallery.page.mobile === true
            openLive: () => {}
            intervalExpanded: gallery.page.expanded === true
            presetsExpanded: gallery.page.expanded === true
        }
    }
    Component {
        id: livePage
        LiveScreen {
            controller: live
            contextKind: gallery.page.context
            isMobile: gallery.page.mobile === true
        }
    }
}
