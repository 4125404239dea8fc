import QtQuick
import Zentrik.App
import Zentrik.Settings
import Zentrik.Widgets

// The page of the "/settings" route. The mobile shell's page brings its own
// page frame; the desktop's sits in a rounded card, at most 700 wide and
// centred in the section.
Item {
    id: page

    property string pageKey
    property var parameters: ({})
    // Unused: the settings navigate nowhere.
    property var router

    Rectangle {
        objectName: "settingsPanel"
        anchors.horizontalCenter: parent.horizontalCenter
        width: App.desktop ? Math.min(page.width, 700) : page.width
        height: page.height
        radius: App.desktop ? 20 : 0
        color: App.desktop ? AppTheme.surface : "transparent"
        clip: true

        SettingsScreen {
            anchors.fill: parent
            ownsPageFrame: !App.desktop
            desktop: App.desktop
            metronome: App.metronome
            mixer: App.audioMixer
        }
    }
}
