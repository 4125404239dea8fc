import QtQuick
import Zentrik.Widgets

// Shows one short message at a time at the bottom of its parent for 4 s; a
// newer message replaces the one shown. Shared by the editors.
Item {
    id: host

    function show(message) {
        label.text = message
        bar.opacity = 1
        hideTimer.restart()
    }

    anchors.fill: parent
    z: 10

    Rectangle {
        id: bar
        objectName: "snackBar"
        opacity: 0
        visible: opacity > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 32, label.implicitWidth + 48)
        height: label.implicitHeight + 28
        radius: 8
        color: AppTheme.raisedSurface
        border.color: AppTheme.border

        Behavior on opacity {
            NumberAnimation { duration: AppTheme.decorationDuration }
        }

        Text {
            id: label
            objectName: "snackBarText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, host.width - 80)
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.text
        }
    }

    Timer {
        id: hideTimer
        interval: 4000
        onTriggered: bar.opacity = 0
    }
}
