import QtQuick
import Zentrik.App

// The page of the "/settings" route. The mobile shell's page brings its own
// page frame; the desktop's sits inside the shell's settings card.
Item {
    property string pageKey
    property var parameters: ({})
    // Unused: the settings navigate nowhere.
    property var router

    SettingsScreen {
        anchors.fill: parent
        ownsPageFrame: !App.desktop
    }
}
