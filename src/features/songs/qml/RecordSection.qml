import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets

// The layout the tempo map, loops, events and beat patterns share: a header
// with the title and an "Add" button, then one tile per entry (from the
// form's state), or one text when there is none. A tile's menu reports
// "Edit" and "Delete" with the tile's record id.
Column {
    id: section

    property string title
    property string emptyText
    property string addButtonName
    property string tilePrefix
    // SongEditorTile values.
    property var tiles: []
    property bool showsAddButton: true

    signal addRequested()
    signal editRequested(string recordId)
    signal deleteRequested(string recordId)

    spacing: 8

    RowLayout {
        width: section.width

        Text {
            Layout.fillWidth: true
            text: section.title
            textFormat: Text.PlainText
            font: AppTheme.titleMedium
            color: AppTheme.text
        }
        ZTButton {
            objectName: section.addButtonName
            visible: section.showsAddButton
            variant: ZTButtonVariant.Secondary
            icon: "add"
            label: "Add"
            onPressed: section.addRequested()
        }
    }

    Text {
        visible: section.tiles.length === 0 && section.emptyText !== ""
        text: section.emptyText
        textFormat: Text.PlainText
        font: AppTheme.bodyMedium
        color: AppTheme.mutedText
    }

    Repeater {
        model: section.tiles
        ZTListTile {
            required property var modelData
            objectName: section.tilePrefix + modelData.key
            width: section.width
            title: modelData.title
            subtitle: modelData.subtitle
            trailing: modelData.hasMenu ? menuComponent : null

            Component {
                id: menuComponent
                TileMenu {
                    accessibleName: "Actions for " + modelData.title
                    onChosen: (index) => index === 0 ? section.editRequested(modelData.recordId)
                                                     : section.deleteRequested(modelData.recordId)
                }
            }
        }
    }
}
