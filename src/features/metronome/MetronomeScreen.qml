import QtQuick
import Zentrik.Widgets
import Zentrik.Metronome

// The free metronome's settings: tempo card, "Time & Rhythm", "Interval Mode"
// and "Presets". Every control calls one controller operation; the screen shows
// the controller's state and keeps only its expansion flags.
Item {
    id: screen

    // MetronomeScreenController and MetronomePresetList.
    required property var controller
    required property var presetList
    property bool isMobile: false
    // The mobile live button's action: sets the live-view context and opens the live route.
    property var openLive: null

    readonly property var settings: controller.state
    property bool rhythmExpanded: true
    property bool intervalExpanded: false
    property bool presetsExpanded: false

    objectName: "metronomeScreen"

    ZTAnimatedBackground {
        id: background
        anchors.fill: parent

        Item {
            id: topBar
            width: parent.width
            height: 56

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                text: "Metronome"
                textFormat: Text.PlainText
                font: AppTheme.headlineLarge
                color: AppTheme.text
            }
        }

        Flickable {
            id: list
            objectName: "metronomeList"
            anchors.top: topBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentWidth: width
            contentHeight: content.height + 24 + (screen.isMobile ? 100 : 24)
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: content
                x: 24
                y: 24
                width: list.width - 48

                MetronomeTempoSection {
                    width: parent.width
                    controller: screen.controller
                    settings: screen.settings
                    backdrop: background.scenery
                }
                Item { width: 1; height: 24 }
                ZTSectionHeader {
                    objectName: "rhythmHeader"
                    width: parent.width
                    icon: "music_note"
                    title: "Time & Rhythm"
                    isExpanded: screen.rhythmExpanded
                    toggle: () => { screen.rhythmExpanded = !screen.rhythmExpanded }
                }
                Item { visible: screen.rhythmExpanded; width: 1; height: 16 }
                MetronomeRhythmSection {
                    visible: screen.rhythmExpanded
                    width: parent.width
                    controller: screen.controller
                    settings: screen.settings
                }
                Item { width: 1; height: 24 }
                ZTSectionHeader {
                    objectName: "intervalHeader"
                    width: parent.width
                    icon: "replay"
                    title: "Interval Mode"
                    isExpanded: screen.intervalExpanded
                    toggle: () => { screen.intervalExpanded = !screen.intervalExpanded }
                }
                Item { visible: screen.intervalExpanded; width: 1; height: 16 }
                Loader {
                    active: screen.intervalExpanded
                    visible: active
                    width: parent.width
                    sourceComponent: MetronomeIntervalSection {
                        controller: screen.controller
                        settings: screen.settings
                    }
                }
                Item { width: 1; height: 24 }
                ZTSectionHeader {
                    objectName: "presetsHeader"
                    width: parent.width
                    icon: "bookmarks"
                    title: "Presets"
                    isExpanded: screen.presetsExpanded
                    toggle: () => { screen.presetsExpanded = !screen.presetsExpanded }
                }
                Item { visible: screen.presetsExpanded; width: 1; height: 16 }
                Loader {
                    active: screen.presetsExpanded
                    visible: active
                    width: parent.width
                    sourceComponent: MetronomePresetsSection {
                        controller: screen.controller
                        presetList: screen.presetList
                        appliedPresetId: screen.settings.appliedPresetId
                    }
                }
            }
        }

        ZTLiveAccessBar {
            objectName: "metronomeLiveButton"
            visible: screen.isMobile
            action: screen.openLive
        }
    }
}
