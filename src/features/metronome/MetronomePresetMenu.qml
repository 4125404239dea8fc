pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Widgets
import Zentrik.Metronome

// A preset row's menu: "Apply", "Rename", "Delete".
Menu {
    id: menu

    signal applyChosen()
    signal renameChosen()
    signal deleteChosen()

    objectName: "preset-menu"
    width: 160
    background: ZTDialogShape {
        implicitWidth: 160
        radius: 12
    }

    component MenuEntry: MenuItem {
        id: item
        implicitHeight: 40
        contentItem: Text {
            leftPadding: 8
            text: item.text
            textFormat: Text.PlainText
            font: AppTheme.bodyLarge
            color: AppTheme.text
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 8
            color: item.highlighted ? AppTheme.withOpacity(AppTheme.accent, AppTheme.hoverGlowOpacity) : "transparent"
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    MenuEntry { objectName: "preset-menu-apply"; text: "Apply"; onTriggered: menu.applyChosen() }
    MenuEntry { objectName: "preset-menu-rename"; text: "Rename"; onTriggered: menu.renameChosen() }
    MenuEntry { objectName: "preset-menu-delete"; text: "Delete"; onTriggered: menu.deleteChosen() }
}
