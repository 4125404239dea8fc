pragma ComponentBehavior: Bound
import QtQuick
import Zentrik.Setlists
import Zentrik.Widgets

// One item of the edited setlist: its song and position ("Song deleted" when
// its song is gone: live playback skips it), moves, the two playback flags
// (changed only when the stored setlist comes back) and its transition steps.
ZTCard {
    id: card

    required property var item
    required property int index
    required property string setlistId
    required property SetlistsScreenController controller

    signal stepDialogRequested(string itemId, string stepId)

    objectName: "setlistItem-" + item.id
    padding: 16

    Column {
        width: parent.width
        spacing: 12

        Item {
            width: parent.width
            implicitHeight: Math.max(titles.implicitHeight, moves.implicitHeight)
            Column {
                id: titles
                anchors { left: parent.left; right: moves.left; verticalCenter: parent.verticalCenter }
                Text {
                    objectName: "itemSongTitle"
                    width: parent.width
                    text: card.item.songTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: AppTheme.titleLarge
                    color: AppTheme.text
                }
                Text {
                    objectName: "itemPosition"
                    text: card.item.position
                    textFormat: Text.PlainText
                    font: AppTheme.bodySmall
                    color: AppTheme.secondaryText
                }
                Text {
                    objectName: "itemSongDeleted"
                    visible: card.item.songDeleted
                    text: "Song deleted"
                    textFormat: Text.PlainText
                    font: AppTheme.bodySmall
                    color: AppTheme.danger
                }
            }
            Row {
                id: moves
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                ZTIconButton {
                    objectName: "moveItemUp"
                    icon: "arrow_upward"
                    enabled: card.item.canMoveUp
                    opacity: enabled ? 1 : AppTheme.disabledOpacity
                    accessibleName: "Move up"
                    onActivated: card.controller.moveItem(card.setlistId, card.index, card.index - 1)
                }
                ZTIconButton {
                    objectName: "moveItemDown"
                    icon: "arrow_downward"
                    enabled: card.item.canMoveDown
                    opacity: enabled ? 1 : AppTheme.disabledOpacity
                    accessibleName: "Move down"
                    onActivated: card.controller.moveItem(card.setlistId, card.index, card.index + 1)
                }
            }
        }

        Repeater {
            model: [{ key: "playbackEnabled", label: "Playback enabled" },
                    { key: "playAttachedAudio", label: "Play attached audio" }]
            delegate: Item {
                id: flagRow
                required property var modelData
                width: parent ? parent.width : 0
                implicitHeight: flagToggle.implicitHeight
                Text {
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    text: flagRow.modelData.label
                    textFormat: Text.PlainText
                    font: AppTheme.bodyLarge
                    color: AppTheme.text
                }
                ZTToggle {
                    id: flagToggle
                    objectName: flagRow.modelData.key + "Toggle"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    value: card.item[flagRow.modelData.key]
                    Accessible.name: flagRow.modelData.label
                    onChanged: newValue => {
                        if (flagRow.modelData.key === "playbackEnabled")
                            card.controller.setPlaybackEnabled(card.setlistId, card.item.id, newValue)
                        else
                            card.controller.setPlayAttachedAudio(card.setlistId, card.item.id, newValue)
                    }
                }
            }
        }

        Rectangle { width: parent.width; height: 1; color: AppTheme.border }

        Item {
            width: parent.width
            implicitHeight: addStep.implicitHeight
            Text {
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                text: "Transition steps"
                textFormat: Text.PlainText
                font: AppTheme.titleMedium
                color: AppTheme.text
            }
            ZTButton {
                id: addStep
                objectName: "addStepButton"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                label: "Add"
                icon: "add"
                variant: ZTButtonVariant.Secondary
                onPressed: card.stepDialogRequested(card.item.id, "")
            }
        }
        Text {
            objectName: "noStepsText"
            visible: card.item.steps.length === 0
            text: "No transition steps configured"
            textFormat: Text.PlainText
            font: AppTheme.bodyLarge
            color: AppTheme.mutedText
        }
        Column {
            width: parent.width
            spacing: 16
            Repeater {
                model: card.item.steps
                delegate: TransitionStepTile {
                    id: stepTile
                    required property var modelData
                    width: parent ? parent.width : 0
                    step: modelData
                    onMoveRequested: (from, to) => card.controller.moveStep(card.setlistId, card.item.id, from, to)
                    onEditRequested: card.stepDialogRequested(card.item.id, stepTile.modelData.id)
                    onDeleteRequested: card.controller.removeStep(card.setlistId, card.item.id, stepTile.modelData.id)
                }
            }
        }
    }
}
