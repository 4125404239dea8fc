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
    // A model of SongEditorTile values (role "tile"): a tile is rebuilt only
    // when its record changes.
    property var tiles: null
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
        visible: tileRepeater.count === 0 && section.emptyText !== ""
        text: section.emptyText
        textFormat: Text.PlainText
        font: AppTheme.bodyMedium
        color: AppTheme.mutedText
    }

    Repeater {
        id: tileRepeater
        model: section.tiles
        ZTListTile {
            id: tileItem
            required property var tile
            objectName: section.tilePrefix + tile.key
            width: section.width
            title: tile.title
            subtitle: tile.subtitle
            trailing: tile.hasMenu ? menuComponent : null

            Component {
                id: menuComponent
                TileMenu {
                    accessibleName: "Actions for " + tileItem.tile.title
                    onChosen: (index) => index === 0 ? section.editRequested(tileItem.tile.recordId)
                                                     : section.deleteRequested(tileItem.tile.recordId)
                }
            }
        }
    }
}
