import QtQuick

// Placeholder page until the root component with its splash and shell lands.
Rectangle {
    id: root

    color: "#0D0D0F"

    Text {
        anchors.centerIn: parent
        text: "Zentrik"
        color: "#9B5DFF"
        font.pixelSize: 72
        font.weight: Font.DemiBold
    }
}
