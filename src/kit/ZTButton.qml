import QtQuick
import Zentrik.Widgets

// The kit's button. Active while enabled and not loading; `pressed` is emitted
// on a tap or on Return/Space. Screens disable it when they have no action.
ZTPressable {
    id: button

    property string label
    property int variant: ZTButtonVariant.Primary
    property string icon
    property bool isLoading: false
    property bool isFullWidth: false

    readonly property bool isPrimary: variant === ZTButtonVariant.Primary
    readonly property bool isDestructive: variant === ZTButtonVariant.Destructive
    readonly property color foreground: isDestructive ? AppTheme.danger : AppTheme.text
    readonly property bool showsPermanentGlow: isPrimary && interactive

    signal pressed()

    interactive: enabled && !isLoading
    pressFeedback: isPrimary
    focusRingRadius: height / 2
    opacity: interactive ? 1 : AppTheme.disabledOpacity
    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: isPrimary ? 56 : 48
    width: isFullWidth && parent ? parent.width : implicitWidth
    leftPadding: 24
    rightPadding: 24
    onActivated: pressed()

    Accessible.name: label

    background: Item {
        ZTGlow {
            visible: button.showsPermanentGlow
            blurRadius: 20
            spreadRadius: -4
            boxRadius: button.height / 2
        }
        ZTHoverGlow {
            shown: button.showsHoverGlow
            boxRadius: button.height / 2
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: button.isPrimary ? AppTheme.accent : "transparent"
            border.width: button.isPrimary ? 0 : 1
            border.color: button.isDestructive ? AppTheme.danger : AppTheme.mutedText
        }
    }

    contentItem: Item {
        implicitWidth: button.isLoading ? spinner.implicitWidth : content.implicitWidth
        implicitHeight: Math.max(content.implicitHeight, spinner.implicitHeight)

        ZTSpinner {
            id: spinner
            objectName: "buttonSpinner"
            anchors.centerIn: parent
            visible: button.isLoading
            color: button.foreground
            strokeWidth: 2
        }
        Row {
            id: content
            anchors.centerIn: parent
            visible: !button.isLoading
            spacing: 8

            ZTIcon {
                visible: button.icon !== ""
                name: button.icon
                size: 20
                color: button.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: button.label
                textFormat: Text.PlainText
                font: AppTheme.labelLarge
                color: button.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
