import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Widgets

// The vertical-dots button at the end of a tile and its menu of choices;
// `chosen` reports the index of the entry taken. The menu is made at the
// first press, so that a section of many tiles shows at once.
ZTButton {
    id: menuButton

    property var entries: ["Edit", "Delete"]
    property string accessibleName: "More"

    signal chosen(int index)

    objectName: "tileMenuButton"
    variant: ZTButtonVariant.Secondary
    icon: "more_vert"
    Accessible.name: accessibleName
    property Menu menu: null

    onPressed: {
        if (!menu)
            menu = menuComponent.createObject(menuButton)
        menu.popup(menuButton, 0, menuButton.height)
    }

    Component {
        id: menuComponent

        Menu {
            objectName: "tileMenu"

            background: Rectangle {
                implicitWidth: 160
                radius: 12
                color: AppTheme.raisedSurface
                border.color: AppTheme.border
            }

            Repeater {
                model: menuButton.entries
                MenuItem {
                    required property string modelData
                    required property int index
                    objectName: "tileMenu-" + modelData
                    text: modelData
                    font: AppTheme.bodyMedium
                    palette.windowText: AppTheme.text
                    palette.highlightedText: AppTheme.text
                    palette.highlight: AppTheme.surface
                    onTriggered: menuButton.chosen(index)
                }
            }
        }
    }
}
