import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Widgets
import Zentrik.Settings

// The application-wide settings in collapsible sections, all collapsed when
// the screen is made: Sound, Mixer, Audio Device (desktop), Data and About.
// Every control shows the value of the component that owns it and calls that
// component's operation.
Item {
    id: screen

    // True on the mobile route, which brings its own page frame.
    property bool ownsPageFrame: false
    // The variant, the metronome's controller (its click sound set and
    // master volume) and the audio mixer's (the four volumes).
    required property bool desktop
    required property var metronome
    required property var mixer
    readonly property var controller: SettingsScreenServices.controller

    objectName: "settingsScreen"

    // Opens or closes every section (the screenshot shows them all open).
    function expandAll(expanded) {
        for (const section of [sound, mixerSection, device, data, about])
            section.isExpanded = expanded
    }

    Loader {
        anchors.fill: parent
        active: screen.ownsPageFrame
        sourceComponent: ZTAnimatedBackground {}
    }

    Flickable {
        id: list
        objectName: "settingsList"
        anchors.fill: parent
        contentHeight: sections.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: sections
            x: 24
            y: 24
            width: list.width - 48
            spacing: 24

            SettingsSection {
                id: sound
                width: sections.width
                key: "sound"
                icon: "volume_up"
                title: "Sound"
                body: SoundSectionBody { metronome: screen.metronome }
            }
            SettingsSection {
                id: mixerSection
                width: sections.width
                key: "mixer"
                icon: "tune"
                title: "Mixer"
                body: Column {
                    spacing: 16

                    Repeater {
                        model: [
                            { icon: "volume_up", label: "Master Volume",
                              percent: () => screen.metronome.state.masterVolumePercent,
                              set: p => screen.metronome.setMasterVolumePercent(p) },
                            { icon: "equalizer", label: "Metronome",
                              percent: () => screen.mixer.state.metronomeVolumePercent,
                              set: p => screen.mixer.setMetronomeVolumePercent(p) },
                            { icon: "library_music", label: "Song",
                              percent: () => screen.mixer.state.songVolumePercent,
                              set: p => screen.mixer.setSongVolumePercent(p) },
                            { icon: "notifications_active", label: "Cue",
                              percent: () => screen.mixer.state.cueVolumePercent,
                              set: p => screen.mixer.setCueVolumePercent(p) },
                            { icon: "swap_horiz", label: "Transition",
                              percent: () => screen.mixer.state.transitionVolumePercent,
                              set: p => screen.mixer.setTransitionVolumePercent(p) }
                        ]

                        VolumeSliderRow {
                            required property var modelData
                            width: sections.width
                            icon: modelData.icon
                            label: modelData.label
                            // Re-read whenever the metronome's or the mixer's state changes.
                            percent: modelData.percent()
                            setPercent: modelData.set
                        }
                    }
                }
            }
            SettingsSection {
                id: device
                width: sections.width
                visible: screen.desktop
                key: "device"
                icon: "headphones"
                title: "Audio Device"
                body: AudioDeviceSectionBody {}
            }
            SettingsSection {
                id: data
                width: sections.width
                key: "data"
                icon: "folder_open"
                title: "Data"
                body: DataSectionBody { controller: screen.controller }
            }
            SettingsSection {
                id: about
                width: sections.width
                key: "about"
                icon: "info_outline"
                title: "About"
                body: AboutSectionBody { desktop: screen.desktop }
            }
        }
    }
}
