import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Widgets
import Zentrik.LiveScreen

// Previous and next song, then the "Transition" switch, which writes the
// controller's flag from a copy taken when the bar is first shown. Inert and
// faded while the setlist plays or transitions.
Row {
    id: bar

    required property var controller
    property bool inert: false
    property bool transitions: true

    objectName: "liveSetlistControlBar"
    enabled: !inert
    opacity: inert ? 0.45 : 1.0
    spacing: 8
    Component.onCompleted: transitions = controller.transitionsEnabled

    ZTIconButton {
        objectName: "livePreviousSong"
        anchors.verticalCenter: parent.verticalCenter
        icon: "chevron_left"
        iconColor: AppTheme.text
        accessibleName: "Previous song"
        ToolTip.visible: isHovered
        ToolTip.text: "Previous song"
        onActivated: bar.controller.jumpToPreviousSetlistSong()
    }
    ZTIconButton {
        objectName: "liveNextSong"
        anchors.verticalCenter: parent.verticalCenter
        icon: "chevron_right"
        iconColor: AppTheme.text
        accessibleName: "Next song"
        ToolTip.visible: isHovered
        ToolTip.text: "Next song"
        onActivated: bar.controller.jumpToNextSetlistSong()
    }
    Item {
        width: Math.max(0, bar.width - x - transitionLabel.width - toggle.width - 2 * bar.spacing)
        height: 1
    }
    Text {
        id: transitionLabel
        anchors.verticalCenter: parent.verticalCenter
        text: "Transition"
        textFormat: Text.PlainText
        font: AppTheme.labelLarge
        color: AppTheme.secondaryText
    }
    ZTToggle {
        id: toggle
        objectName: "liveTransitionSwitch"
        anchors.verticalCenter: parent.verticalCenter
        value: bar.transitions
        Accessible.name: "Transition"
        onChanged: (newValue) => {
            bar.transitions = newValue
            bar.controller.transitionsEnabled = newValue
        }
    }
}
