import QtQuick
import QtQuick.Layouts
import Zentrik.Setlists
import Zentrik.Widgets

// All setlists, newest first: create one, and per setlist export it, add a
// song, rename or delete it. With its own page frame it has the animated
// background and a floating add button; embedded (the desktop's left pane) its
// header carries "New Setlist". Header and rows are those of the songs list. A tap is reported by `setlistTapped`, "Export" by
// `exportRequested`.
Item {
    id: screen

    property string selectedSetlistId
    property bool ownsPageFrame: true
    required property SetlistsScreenController controller
    readonly property var listState: controller.listState

    signal setlistTapped(string setlistId)
    // The row menu's "Export"; the application opens the export sheet.
    signal exportRequested(string setlistId, string title)
    // A setlist is about to be deleted; an editor showing it is no longer open.
    signal setlistDeleting(string setlistId)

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

    // The row menu's entries, in `rowMenuActions` order.
    readonly property var rowMenuActions: ["export", "addSong", "rename", "delete"]
    function rowMenuChosen(row, action) {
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
    }

    objectName: "setlistsScreen"

    ZTAnimatedBackground {
        anchors.fill: parent
        visible: screen.ownsPageFrame
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        ZTListHeader {
            Layout.fillWidth: true
            title: "Setlists"
            headingName: "setlistsHeading"
            actionLabel: "New Setlist"
            actionName: "newSetlistButton"
            showsAction: !screen.ownsPageFrame
            onActionPressed: screen.promptCreate()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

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
                anchors.fill: parent
                visible: screen.listState.status === "ready"
                clip: true
                spacing: 8
                boundsBehavior: Flickable.StopAtBounds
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
                            ZTMenuButton {
                                objectName: "setlistMenuButton-" + rowItem.modelData.id
                                menuName: "setlistRowMenu"
                                entries: ["Export", "Add song", "Rename", "Delete"]
                                entryNames: screen.rowMenuActions.map(action => "setlistMenu-" + action)
                                accessibleName: "Actions for " + rowItem.modelData.title
                                onChosen: (index) => screen.rowMenuChosen(rowItem.modelData, screen.rowMenuActions[index])
                            }
                        }
                    }
                }
            }
        }
    }

    ZTFloatingAddButton {
        objectName: "addSetlistButton"
        anchors { right: parent.right; bottom: parent.bottom; margins: 24 }
        visible: screen.ownsPageFrame
        accessibleName: "New Setlist"
        onActivated: screen.promptCreate()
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
        controller: screen.controller
        objectName: "songBrowserDialog"
        onSongChosen: (songId, songTitle) => screen.controller.addSong(songBrowser.setlistId, songId, songTitle)
    }
    DeleteSetlistDialog {
        id: deleteDialog
        property string setlistId
        objectName: "deleteSetlistDialog"
        onConfirmed: {
            screen.setlistDeleting(deleteDialog.setlistId)
            screen.controller.remove(deleteDialog.setlistId, null)
        }
    }
}
