import QtQuick

// The round add button that floats over a list page's bottom right corner
// when the page owns its frame: 56 across, Accent, a white plus.
ZTIconButton {
    id: button

    icon: "add"
    iconSize: 32
    iconColor: AppTheme.text
    implicitWidth: 56
    implicitHeight: 56
    background: Item {
        ZTHoverGlow {
            shown: button.showsHoverGlow
            boxRadius: width / 2
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: AppTheme.accent
        }
    }
}
