import QtQuick
import Zentrik.Widgets

// A centred icon, title, optional subtitle and optional primary action (shown
// only when both `actionLabel` and `action` are given).
Item {
    id: emptyState

    property string icon
    property string title
    property string subtitle
    property string actionLabel
    // Called by the action button; null for none.
    property var action: null

    readonly property bool showsAction: actionLabel !== "" && typeof action === "function"

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 64

    Column {
        id: column
        anchors.centerIn: parent
        width: emptyState.width - 64

        ZTIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: emptyState.icon
            size: 48
            color: AppTheme.mutedText
        }
        Item { width: 1; height: 16 }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: emptyState.title
            textFormat: Text.PlainText
            font: AppTheme.headlineSmall
            color: AppTheme.secondaryText
        }
        Item { visible: emptyState.subtitle !== ""; width: 1; height: 8 }
        Text {
            width: parent.width
            visible: emptyState.subtitle !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: emptyState.subtitle
            textFormat: Text.PlainText
            font: AppTheme.bodyMedium
            color: AppTheme.bodyMediumColor
        }
        Item { visible: emptyState.showsAction; width: 1; height: 24 }
        ZTButton {
            objectName: "emptyStateAction"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: emptyState.showsAction
            label: emptyState.actionLabel
            onPressed: emptyState.action()
        }
    }
}
