import QtQuick

// A round icon-only button (the stepper's minus and plus).
ZTPressable {
    id: iconButton

    property string icon
    property int iconSize: 24
    property color iconColor: AppTheme.accent
    property string accessibleName

    pressFeedback: false
    focusRingRadius: width / 2
    implicitWidth: iconSize + 16
    implicitHeight: iconSize + 16
    Accessible.name: accessibleName

    background: Rectangle {
        radius: width / 2
        color: iconButton.isHovered && iconButton.interactive
               ? AppTheme.withOpacity(AppTheme.accent, AppTheme.hoverGlowOpacity) : "transparent"
        Behavior on color { ColorAnimation { duration: AppTheme.decorationDuration } }
    }
    contentItem: Item {
        ZTIcon {
            anchors.centerIn: parent
            name: iconButton.icon
            size: iconButton.iconSize
            color: iconButton.iconColor
        }
    }
}
