import QtQuick
import Zentrik.App

// The root until the splash and the navigation shells land: the page in the
// theme's background with the application's name, built over App.
Rectangle {
    id: root

    objectName: "mainPage"
    color: "#0D0D0F"

    Text {
        objectName: "mainTitle"
        anchors.centerIn: parent
        text: "Zentrik"
        visible: App.desktop
        color: "#9B5DFF"
        font.pixelSize: 72
        font.weight: Font.DemiBold
    }
}
