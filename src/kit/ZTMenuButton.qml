import QtQuick
import QtQuick.Controls.Basic

// The vertical-dots button at the end of a list row and its pop-up menu, which
// opens below the button, aligned to its right edge: one item per text of
// `entries`; `chosen` reports the index of the item taken. Every row menu of
// the screens is this one.
ZTIconButton {
    id: button

    property var entries: []
    // The menu's identifier; each item is named by `entryNames` when given,
    // else by the menu's name, "-" and the item's text.
    property string menuName: "rowMenu"
    property var entryNames: []

    signal chosen(int index)

    function entryName(index) {
        return index < entryNames.length ? entryNames[index] : menuName + "-" + entries[index]
    }

    icon: "more_vert"
    iconColor: AppTheme.mutedText
    accessibleName: "More"
    onActivated: menu.popup(button, button.width - menu.width, button.height)

    Menu {
        id: menu
        objectName: button.menuName
        width: 180
        topPadding: 6
        bottomPadding: 6
        background: ZTDialogShape {
            implicitWidth: 180
            radius: 12
        }

        Repeater {
            model: button.entries

            MenuItem {
                id: item
                required property string modelData
                required property int index
                objectName: button.entryName(index)
                text: modelData
                implicitHeight: 40
                leftPadding: 16
                rightPadding: 16
                onTriggered: button.chosen(index)
                contentItem: Text {
                    text: item.text
                    textFormat: Text.PlainText
                    font: AppTheme.bodyLarge
                    color: AppTheme.text
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    x: 6
                    width: item.width - 12
                    radius: 8
                    color: item.highlighted ? AppTheme.withOpacity(AppTheme.accent, AppTheme.hoverGlowOpacity)
                                            : "transparent"
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }
}
