import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Widgets
import Zentrik.Settings

// The output device: a spinner while the list is read, then the devices with
// the one in force, and "Refresh devices".
Item {
    id: body

    // Made with the body, destroyed with it.
    readonly property AudioDeviceSection section: SettingsScreenServices.createAudioDeviceSection(body)
    readonly property var deviceState: section ? section.state : null

    implicitHeight: Math.max(card.implicitHeight, 64)

    ZTSpinner {
        objectName: "deviceSpinner"
        anchors.centerIn: parent
        width: 24
        height: 24
        visible: body.deviceState !== null && body.deviceState.loading
    }

    Row {
        anchors.fill: parent
        spacing: 8
        visible: body.deviceState !== null && !body.deviceState.loading

        ZTDropdownCard {
            id: card
            objectName: "outputDeviceCard"
            width: parent.width - refresh.width - parent.spacing
            label: "Output Device"
            value: body.deviceState ? body.deviceState.selectedIndex : 0
            options: body.deviceState ? body.deviceState.deviceNames.map((name, index) => index) : []
            labelBuilder: index => body.deviceState && index < body.deviceState.deviceNames.length
                                   ? body.deviceState.deviceNames[index] : ""
            onChanged: index => body.section.select(index)
        }
        ZTIconButton {
            id: refresh
            objectName: "refreshDevices"
            anchors.verticalCenter: parent.verticalCenter
            icon: "refresh"
            accessibleName: "Refresh devices"
            ToolTip.visible: isHovered
            ToolTip.text: "Refresh devices"
            onActivated: body.section.refresh()
        }
    }
}
