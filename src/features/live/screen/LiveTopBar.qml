import QtQuick
import Zentrik.Widgets
import Zentrik.LiveScreen

// Mobile portrait: a 40-wide space, the drag handle centred in the rest, the close cross.
Item {
    id: bar

    property bool closable: true
    property bool cancelsStart: false

    signal exit()
    signal cancelStart()

    implicitHeight: 40

    Rectangle {
        objectName: "liveDragHandle"
        x: 40 + (bar.width - 40 - exitButton.width - 40) / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 4
        radius: 2
        color: AppTheme.mutedText
    }
    LiveExitButton {
        id: exitButton
        objectName: "liveExitButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        closable: bar.closable
        cancelsStart: bar.cancelsStart
        onTriggered: bar.exit()
        onCancelled: bar.cancelStart()
    }
}
