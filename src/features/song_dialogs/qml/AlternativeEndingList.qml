import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets

// One list of an alternative ending: title with "Add", then its entries
// (title, subtitle, edit and delete) or its empty text.
ColumnLayout {
    id: list

    property string title
    property string emptyText
    property var entries: []
    property string addName
    property string entryPrefix

    signal add()
    signal edit(string id)
    signal remove(string id)

    Layout.fillWidth: true
    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: list.title
            textFormat: Text.PlainText
            font: AppTheme.labelMedium
            color: AppTheme.secondaryText
        }
        ZTButton {
            objectName: list.addName
            variant: ZTButtonVariant.Secondary
            icon: "add"
            label: "Add"
            onPressed: list.add()
        }
    }
    Text {
        visible: list.entries.length === 0
        text: list.emptyText
        textFormat: Text.PlainText
        font: AppTheme.labelMedium
        color: AppTheme.mutedText
    }
    Repeater {
        model: list.entries
        ZTListTile {
            id: tile
            required property var modelData
            objectName: list.entryPrefix + modelData.id
            Layout.fillWidth: true
            title: modelData.title
            subtitle: modelData.subtitle
            onTap: list.edit(modelData.id)
            trailing: Component {
                ZTIconButton {
                    objectName: list.entryPrefix + tile.modelData.id + "-delete"
                    icon: "delete"
                    accessibleName: "Delete"
                    onActivated: list.remove(tile.modelData.id)
                }
            }
        }
    }
}
