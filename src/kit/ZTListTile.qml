import QtQuick
import Zentrik.Widgets

// A selectable row of title and subtitle with an optional trailing element;
// a tap on the trailing element is that element's own. Title and subtitle
// stay on one line each: a line break in them shows as a space.
ZTPressable {
    id: tile

    property string title
    property string subtitle
    property bool isSelected: false
    // Shown at the end of the row, such as a menu button.
    property Component trailing: null

    signal tap()

    focusRingRadius: 16
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    implicitWidth: 320
    implicitHeight: Math.max(implicitContentHeight, 32) + topPadding + bottomPadding
    onActivated: tap()

    Accessible.name: title
    Accessible.selectable: true
    Accessible.selected: isSelected

    background: Item {
        ZTHoverGlow {
            shown: tile.showsHoverGlow
            boxRadius: 16
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: tile.isSelected ? AppTheme.surface : "transparent"
            border.width: 1
            border.color: tile.isSelected ? AppTheme.accent : AppTheme.border
            Behavior on color { ColorAnimation { duration: AppTheme.decorationDuration } }
            Behavior on border.color { ColorAnimation { duration: AppTheme.decorationDuration } }
        }
    }

    contentItem: Row {
        spacing: 0

        Rectangle {
            objectName: "selectionBar"
            visible: tile.isSelected
            width: 3
            height: 32
            radius: 3
            color: AppTheme.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Item {
            visible: tile.isSelected
            width: 8
            height: 1
        }
        Column {
            width: tile.availableWidth - (tile.isSelected ? 11 : 0) - trailingLoader.width
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter

            Text {
                width: parent.width
                text: KitSupport.singleLine(tile.title)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: AppTheme.bodyLarge
                color: AppTheme.text
            }
            Text {
                width: parent.width
                visible: tile.subtitle !== ""
                text: KitSupport.singleLine(tile.subtitle)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: AppTheme.bodyMedium
                color: AppTheme.bodyMediumColor
            }
        }
        Loader {
            id: trailingLoader
            sourceComponent: tile.trailing
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
