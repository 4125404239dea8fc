import QtQuick
import Zentrik.Widgets
import Zentrik.KitGallery

// Pages of the kit gallery, chosen by `currentPage`.
Window {
    id: window

    readonly property var pageNames: ["buttons", "inputs", "dropdown-sheet", "rows-and-headers", "containers",
                                      "navigation", "live-display", "live-flashing", "accents", "background",
                                      "splash"]
    property string currentPage: pageNames[0]

    // A labelled sample cell.
    component Sample: Column {
        property string caption
        default property alias body: holder.data
        spacing: 8
        Text {
            text: caption
            font: AppTheme.labelMedium
            color: AppTheme.labelMediumColor
        }
        Item {
            id: holder
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    width: 1280
    height: 800
    visible: true
    color: AppTheme.background
    title: "Zentrik kit gallery: " + currentPage

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (window.currentPage) {
            case "buttons": return buttonsPage
            case "inputs": return inputsPage
            case "dropdown-sheet": return dropdownPage
            case "rows-and-headers": return rowsPage
            case "containers": return containersPage
            case "navigation": return navigationPage
            case "live-display": return liveDisplayPage
            case "live-flashing": return liveFlashingPage
            case "accents": return accentsPage
            case "background": return backgroundPage
            case "splash": return splashPage
            }
            return buttonsPage
        }
    }

    Component {
        id: buttonsPage
        GalleryPage {
            title: "Buttons"
            Sample { caption: "primary"; ZTButton { label: "Save" } }
            Sample { caption: "primary with icon"; ZTButton { label: "Play"; icon: "play_arrow" } }
            Sample { caption: "primary loading"; ZTButton { label: "Save"; isLoading: true } }
            Sample { caption: "primary inactive"; ZTButton { label: "Save"; enabled: false } }
            Sample { caption: "secondary"; ZTButton { label: "Cancel"; variant: ZTButtonVariant.Secondary } }
            Sample { caption: "destructive"; ZTButton { label: "Delete"; icon: "delete"; variant: ZTButtonVariant.Destructive } }
            Sample { caption: "destructive loading"; ZTButton { label: "Delete"; variant: ZTButtonVariant.Destructive; isLoading: true } }
            Sample {
                caption: "keyboard focus"
                ZTButton { id: focused; label: "Focused"; Component.onCompleted: focused.forceActiveFocus(Qt.TabFocusReason) }
            }
            Sample { caption: "full width"; Item { width: 500; height: 56; ZTButton { label: "New Song"; icon: "add"; isFullWidth: true } } }
            Sample { caption: "icon font"; Row { spacing: 12; Repeater { model: ["timer", "library_music", "queue_music", "settings", "music_note", "play_arrow", "check", "expand_more"]; ZTIcon { required property string modelData; name: modelData } } } }
        }
    }

    Component {
        id: inputsPage
        GalleryPage {
            title: "Toggles, sliders, steppers and fields"
            Sample { caption: "toggle on"; ZTToggle { value: true } }
            Sample { caption: "toggle off"; ZTToggle { value: false } }
            Sample {
                caption: "toggles off on a card and on a dialog"
                Row {
                    spacing: 16
                    ZTCard {
                        width: 150
                        padding: 16
                        ZTToggle { value: false }
                    }
                    ZTDialogShape {
                        width: 100
                        height: 62
                        ZTToggle { anchors.centerIn: parent; value: false }
                    }
                }
            }
            Sample {
                caption: "toggle with keyboard focus"
                ZTToggle { id: focusedToggle; value: true; Component.onCompleted: forceActiveFocus(Qt.TabFocusReason) }
            }
            Sample {
                caption: "slider 0..300, 299 divisions (value 120)"
                ZTSlider { width: 360; min: 20; max: 300; divisions: 280; value: 120 }
            }
            Sample {
                caption: "controlled slider (passes the value back)"
                ZTSlider { id: live; width: 360; value: 0.3; onChanged: (v) => value = v }
            }
            Sample { caption: "stepper"; ZTStepper { width: 360; label: "Beats per bar"; value: 4 } }
            Sample {
                caption: "stepper at its lower limit, its value a field"
                ZTStepper {
                    value: 20
                    canDecrement: false
                    spacing: 8
                    valueEditor: ZTTextField { width: 120; label: "BPM"; text: "20"; font: AppTheme.numberFont(18, 600) }
                }
            }
            Sample {
                caption: "text area with line breaks"
                ZTTextArea { width: 360; label: "Voice text"; text: "Coming up\nsecond verse\nthen the bridge" }
            }
            Sample {
                caption: "dialog buttons: one height, one baseline"
                ZTButtonRow {
                    ZTButton { variant: ZTButtonVariant.Secondary; label: "Cancel" }
                    ZTButton { label: "Save" }
                }
            }
            Sample { caption: "text field"; ZTTextField { width: 360; label: "Title"; text: "Opening song" } }
            Sample { caption: "text field with hint"; ZTTextField { width: 360; hint: "Search songs" } }
            Sample { caption: "text field with error"; ZTTextField { width: 360; label: "BPM"; text: "abc"; hasError: true } }
        }
    }

    Component {
        id: dropdownPage
        GalleryPage {
            title: "Drop-down card and its option sheet"
            Sample {
                caption: "drop-down card (sheet open)"
                ZTDropdownCard {
                    id: dropdown
                    width: 400
                    label: "Click sound"
                    value: "drum_kit"
                    options: ["tock", "blip", "drum_kit", "hype", "metal_kit", "mighty_kit"]
                    labelBuilder: (option) => option.replace("_", " ").replace(/^./, (c) => c.toUpperCase())
                    Component.onCompleted: Qt.callLater(openSheet)
                }
            }
            Sample {
                caption: "value not among the options"
                ZTDropdownCard { width: 400; label: "Subdivision"; value: 7; options: [1, 2, 3, 4]; labelBuilder: (o) => o + " per beat" }
            }
        }
    }

    Component {
        id: rowsPage
        GalleryPage {
            title: "List tiles and section headers"
            Column {
                spacing: 12
                width: 520
                ZTListTile { width: parent.width; title: "Opening song"; subtitle: "120 BPM · 4/4"; isSelected: true }
                ZTListTile { width: parent.width; title: "Ballad"; subtitle: "72 BPM · 3/4" }
                ZTListTile {
                    width: parent.width
                    title: "A title long enough to be cut with an ellipsis at the end of the row"
                    subtitle: "A subtitle that is also far too long to fit on its single line in this row"
                    trailing: Component { ZTIcon { name: "more_vert" } }
                }
                ZTListTile { id: focusedTile; width: parent.width; title: "Keyboard focus"; subtitle: "Focus ring"; Component.onCompleted: forceActiveFocus(Qt.TabFocusReason) }
            }
            Column {
                spacing: 12
                width: 520
                ZTSectionHeader { width: parent.width; icon: "tune"; title: "Mixer"; isExpanded: true; toggle: () => {} }
                ZTSectionHeader { width: parent.width; icon: "timer"; title: "Interval training"; isExpanded: false; toggle: () => {} }
                ZTSectionHeader { width: parent.width; icon: "info"; title: "About" }
            }
        }
    }

    Component {
        id: containersPage
        ZTAnimatedBackground {
            id: backdrop
            GalleryPage {
                anchors.fill: parent
                title: "Cards, empty states and dialogs"
                Sample {
                    caption: "solid card"
                    ZTCard { width: 320; Text { text: "Card content"; font: AppTheme.bodyLarge; color: AppTheme.text } }
                }
                Sample {
                    caption: "glass card over the background"
                    ZTCard { width: 320; isGlass: true; backdrop: backdrop.scenery; Text { text: "Glass content"; font: AppTheme.bodyLarge; color: AppTheme.text } }
                }
                Sample {
                    caption: "dialog shape"
                    ZTDialogShape {
                        width: 320
                        height: 140
                        Text { x: 24; y: 24; text: "Delete song?"; font: AppTheme.headlineMedium; color: AppTheme.text }
                    }
                }
                Sample {
                    caption: "empty state with action"
                    ZTEmptyState { width: 420; height: 300; icon: "library_music"; title: "No songs yet"; subtitle: "Create your first song to get started."; actionLabel: "New Song"; action: () => {} }
                }
                Sample {
                    caption: "empty state, title only"
                    ZTEmptyState { width: 320; height: 200; icon: "music_note"; title: "Select a song to edit" }
                }
                Sample {
                    caption: "staggered rows"
                    Column {
                        spacing: 8
                        Repeater {
                            model: [0, 1, 2, 3]
                            ZTStaggeredListItem {
                                id: staggered
                                required property int modelData
                                index: modelData
                                width: 260
                                height: 48
                                ZTListTile { width: 260; title: "Row " + (staggered.modelData + 1) }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: navigationPage
        Item {
            ZTAnimatedBackground {
                anchors.fill: parent
                GalleryPage {
                    anchors.fill: parent
                    title: "Navigation bar and live access bar"
                    Sample {
                        caption: "live access bar busy"
                        Item {
                            width: 120
                            height: 100
                            ZTLiveAccessBar { action: () => new Promise(() => {}); Component.onCompleted: run() }
                        }
                    }
                    Sample {
                        caption: "navigation bar with keyboard focus on Songs"
                        ZTNavBar {
                            id: focusBar
                            width: 480
                            selectedIndex: 0
                            destinations: [{ icon: "timer", label: "Metronome" }, { icon: "library_music", label: "Songs" },
                                           { icon: "queue_music", label: "Setlists" }, { icon: "settings", label: "Settings" }]
                            Component.onCompleted: Qt.callLater(() => focusBar.itemAt(1).forceActiveFocus(Qt.TabFocusReason))
                        }
                    }
                }
                ZTLiveAccessBar { anchors.bottomMargin: 64 + 24 }
                ZTNavBar {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    selectedIndex: 1
                    destinations: [{ icon: "timer", label: "Metronome" }, { icon: "library_music", label: "Songs" },
                                   { icon: "queue_music", label: "Setlists" }, { icon: "settings", label: "Settings" }]
                }
            }
        }
    }

    Component {
        id: liveDisplayPage
        GalleryPage {
            title: "Beat indicator and BPM display"
            Sample {
                caption: "4 beats, beat 1 high lit"
                ZTBeatIndicator { id: four; width: 300; beatsPerBar: 4; Component.onCompleted: { four.dot(0).level = AppTheme.accentHigh; four.dot(0).lit = 1 } }
            }
            Sample {
                caption: "9 beats (8 and 1), levels after flashes"
                ZTBeatIndicator {
                    id: nine
                    width: 300
                    beatsPerBar: 9
                    Component.onCompleted: [0, 1, 2, 3, 3, 1, 2, 0, 1].forEach((level, i) => nine.dot(i).level = level)
                }
            }
            Sample {
                caption: "40 beats give 32 dots"
                ZTBeatIndicator { width: 300; beatsPerBar: 40 }
            }
            Sample {
                caption: "BPM display"
                ZTBpmDisplay { bpm: 120 }
            }
            Sample {
                caption: "BPM display at the top of its pulse"
                ZTBpmDisplay { bpm: 96; _pulseClock: 1 }
            }
        }
    }

    Component {
        id: liveFlashingPage
        GalleryPage {
            title: "Flashing at 240 BPM, 4 clicks per beat"
            Sample {
                caption: "beat indicator, 4 beats"
                ZTBeatIndicator { id: flashing; width: 400; beatsPerBar: 4 }
            }
            Sample {
                caption: "BPM display pulsing every beat"
                ZTBpmDisplay { id: tempo; bpm: 240 }
            }
            Timer {
                property int tick: 0
                // 240 BPM with four clicks per beat: a flash every 62.5 ms.
                interval: 62
                repeat: true
                running: true
                onTriggered: {
                    const beat = Math.floor(tick / 4) % 4 + 1
                    flashing.activateBeat(beat, tick % 16 === 0 ? AppTheme.accentHigh : AppTheme.accentNormal)
                    if (tick % 4 === 0)
                        tempo.pulse()
                    tick += 1
                }
            }
        }
    }

    Component {
        id: accentsPage
        GalleryPage {
            title: "Accent grid and expanded view"
            Sample {
                caption: "accent grid (5 beats)"
                ZTAccentGrid { width: 420; accents: [0, 1, 2, 3, 1] }
            }
            Sample {
                caption: "expanded view: loop over bars 3-4 played twice"
                ZTLoopExpandedAccentGrid { width: 420; bars: GallerySamples.expandedBars }
            }
        }
    }

    Component {
        id: backgroundPage
        ZTAnimatedBackground {}
    }

    Component {
        id: splashPage
        ZTSplashScreen {
            isReady: false
            Rectangle { anchors.fill: parent; color: AppTheme.background }
        }
    }
}
