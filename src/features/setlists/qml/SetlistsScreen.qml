import QtQuick
import Zentrik.App
import Zentrik.Setlists
import Zentrik.Widgets

// All setlists, newest first: create one, and per setlist export it, add a
// song, rename or delete it. With its own page frame it has a title bar and a
// floating add button; embedded (the desktop's left pane) a header row with
// "New Setlist". A tap is reported by `setlistTapped`, "Export" by
// `exportRequested`.
Item {
    id: screen

    property string selectedSetlistId
    property bool ownsPageFrame: true
    readonly property SetlistsScreenController controller: App.setlists
    readonly property var listState: controller.listState

    signal setlistTapped(string setlistId)
    // The row menu's "Export"; the application opens the export sheet.
    signal exportRequested(string setlistId, string title)

    function promptCreate() {
        nameDialog.setlistId = ""
        nameDialog.heading = "New Setlist"
        nameDialog.initialValue = ""
        nameDialog.open()
    }

    function promptRename(setlistId, title) {
        nameDialog.setlistId = setlistId
        nameDialog.heading = "Rename Setlist"
        nameDialog.initialValue = title
        nameDialog.open()
    }

    function openRowMenu(row) {
        ZTSheets.showZTSheet(screen, rowMenu).then(action => {
            if (action === "export") {
                screen.exportRequested(row.id, row.title)
            } else if (action === "addSong") {
                songBrowser.setlistId = row.id
                songBrowser.open()
            } else if (action === "rename") {
                screen.promptRename(row.id, row.title)
            } else if (action === "delete") {
                deleteDialog.setlistId = row.id
                deleteDialog.setlistTitle = row.title
                deleteDialog.open()
            }
        })
    }

    objectName: "setlistsScreen"

    ZTAnimatedBackground {
        anchors.fill: parent
        visible: screen.ownsPageFrame
    }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 72

        Text {
            objectName: "setlistsHeading"
            anchors { left: parent.left; leftMargin: 24; verticalCenter: parent.verticalCenter }
            text: "Setlists"
            textFormat: Text.PlainText
            font: screen.ownsPageFrame ? AppTheme.headlineLarge : AppTheme.headlineMedium
            color: AppTheme.text
        }
        ZTButton {
            objectName: "newSetlistButton"
            anchors { right: parent.right; rightMargin: 24; verticalCenter: parent.verticalCenter }
            visible: !screen.ownsPageFrame
            label: "New Setlist"
            icon: "add"
            onPressed: screen.promptCreate()
        }
    }

    Item {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }

        ZTSpinner {
            anchors.centerIn: parent
            width: 40
            height: 40
            color: AppTheme.accent
            visible: screen.listState.status === "loading"
        }
        Text {
            objectName: "setlistsError"
            anchors.centerIn: parent
            visible: screen.listState.status === "failed"
            text: screen.listState.errorMessage
            textFormat: Text.PlainText
            color: AppTheme.danger
            font: AppTheme.bodyLarge
        }
        ZTEmptyState {
            objectName: "setlistsEmptyState"
            anchors.centerIn: parent
            visible: screen.listState.status === "ready" && screen.listState.rows.length === 0
            icon: "queue_music"
            title: "No setlists yet"
            subtitle: "Create your first setlist to get started."
            actionLabel: "New Setlist"
            action: () => screen.promptCreate()
        }
        ListView {
            id: list
            objectName: "setlistsList"
            anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
            visible: screen.listState.status === "ready"
            clip: true
            spacing: 8
            model: screen.listState.rows
            delegate: ZTStaggeredListItem {
                id: rowItem
                required property var modelData
                required property int index
                width: list.width
                ZTListTile {
                    objectName: "setlistRow-" + rowItem.modelData.id
                    width: rowItem.width
                    title: rowItem.modelData.title
                    subtitle: rowItem.modelData.subtitle
                    isSelected: rowItem.modelData.id === screen.selectedSetlistId
                    onTap: screen.setlistTapped(rowItem.modelData.id)
                    trailing: Component {
                        ZTIconButton {
                            objectName: "setlistMenuButton-" + rowItem.modelData.id
                            icon: "more_vert"
                            iconColor: AppTheme.secondaryText
                            accessibleName: "Setlist actions"
                            onActivated: screen.openRowMenu(rowItem.modelData)
                        }
                    }
                }
            }
        }
    }

    ZTIconButton {
        objectName: "addSetlistButton"
        anchors { right: parent.right; bottom: parent.bottom; margins: 24 }
        visible: screen.ownsPageFrame
        icon: "add"
        iconSize: 32
        accessibleName: "New Setlist"
        background: Rectangle { radius: width / 2; color: AppTheme.accent }
        iconColor: AppTheme.text
        onActivated: screen.promptCreate()
    }

    Component {
        id: rowMenu
        Column {
            id: menuColumn
            property var sheet
            objectName: "setlistRowMenu"
            spacing: 4
            bottomPadding: 16
            Repeater {
                model: [{ action: "export", label: "Export" },
                        { action: "addSong", label: "Add song" },
                        { action: "rename", label: "Rename" },
                        { action: "delete", label: "Delete" }]
                delegate: ZTListTile {
                    required property var modelData
                    objectName: "setlistMenu-" + modelData.action
                    width: menuColumn.width
                    title: modelData.label
                    onTap: menuColumn.sheet.closeWith(modelData.action)
                }
            }
        }
    }

    SetlistNameDialog {
        id: nameDialog
        property string setlistId
        objectName: "setlistNameDialog"
        onNamed: name => {
            if (nameDialog.setlistId === "")
                screen.controller.create(name, null)
            else
                screen.controller.rename(nameDialog.setlistId, name)
        }
    }
    SongBrowserDialog {
        id: songBrowser
        property string setlistId
        objectName: "songBrowserDialog"
        onSongChosen: (songId, songTitle) => screen.controller.addSong(songBrowser.setlistId, songId, songTitle)
    }
    DeleteSetlistDialog {
        id: deleteDialog
        property string setlistId
        objectName: "deleteSetlistDialog"
        onConfirmed: {
            App.clearActiveEditorSetlist(deleteDialog.setlistId)
            screen.controller.remove(deleteDialog.setlistId, null)
        }
    }
}
