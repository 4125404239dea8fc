import QtQuick
import Zentrik.Widgets

// One transition step: its type, what it does, and move, edit and delete.
Rectangle {
    id: tile

    required property var step
    required property int index

    signal moveRequested(int fromIndex, int toIndex)
    signal editRequested()
    signal deleteRequested()

    objectName: "transitionStep-" + step.id
    implicitHeight: Math.max(texts.implicitHeight, buttons.implicitHeight) + 24
    radius: 12
    color: AppTheme.surface
    border.color: AppTheme.border

    Column {
        id: texts
        anchors { left: parent.left; leftMargin: 16; right: buttons.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: 2
        Text {
            objectName: "stepTitle"
            width: parent.width
            text: tile.step.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.titleMedium
            color: AppTheme.text
        }
        Text {
            objectName: "stepSubtitle"
            width: parent.width
            // A spoken cue's text may hold line breaks: one line here.
            text: KitSupport.singleLine(tile.step.subtitle)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.bodySmall
            color: AppTheme.secondaryText
        }
    }
    Row {
        id: buttons
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        ZTIconButton {
            objectName: "moveStepUp"
            icon: "arrow_upward"
            iconSize: 20
            enabled: tile.step.canMoveUp
            opacity: enabled ? 1 : AppTheme.disabledOpacity
            iconColor: enabled ? AppTheme.accent : AppTheme.mutedText
            accessibleName: "Move step up"
            onActivated: tile.moveRequested(tile.index, tile.index - 1)
        }
        ZTIconButton {
            objectName: "moveStepDown"
            icon: "arrow_downward"
            iconSize: 20
            enabled: tile.step.canMoveDown
            opacity: enabled ? 1 : AppTheme.disabledOpacity
            iconColor: enabled ? AppTheme.accent : AppTheme.mutedText
            accessibleName: "Move step down"
            onActivated: tile.moveRequested(tile.index, tile.index + 1)
        }
        ZTIconButton {
            objectName: "editStep"
            icon: "edit"
            iconSize: 20
            iconColor: AppTheme.secondaryText
            accessibleName: "Edit step"
            onActivated: tile.editRequested()
        }
        ZTIconButton {
            objectName: "deleteStep"
            icon: "delete_outline"
            iconSize: 20
            iconColor: AppTheme.secondaryText
            accessibleName: "Delete step"
            onActivated: tile.deleteRequested()
        }
    }
}
