import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets
import Zentrik.Songs

// The songs list. With `ownsPageFrame` (mobile) it brings the animated
// background and a floating add button; embedded as the desktop page's left
// pane its header carries "New Song". Header and rows are those of the
// setlists list. A tap
// calls `onSongTap` when given, else asks to open the song (`openSong`).
Item {
    id: screen

    property SongsScreenController controller
    property string selectedSongId
    property bool ownsPageFrame: false
    // function(songId): used instead of navigation when set.
    property var onSongTap: null
    readonly property var listState: controller ? controller.state : null

    signal openSong(string songId)
    signal exportRequested(string songId, string title)

    function promptCreate() {
        nameDialog.title = "New Song"
        nameDialog.initialValue = ""
        nameDialog.renamedSongId = ""
        nameDialog.open()
    }

    function handleSongTap(songId) {
        if (typeof onSongTap === "function")
            onSongTap(songId)
        else
            openSong(songId)
    }

    Loader {
        anchors.fill: parent
        active: screen.ownsPageFrame
        sourceComponent: ZTAnimatedBackground {}
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        ZTListHeader {
            Layout.fillWidth: true
            title: "Songs"
            headingName: "songsHeading"
            actionLabel: "New Song"
            actionName: "songsNewSongButton"
            showsAction: !screen.ownsPageFrame
            onActionPressed: screen.promptCreate()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ZTSpinner {
                objectName: "songsLoading"
                anchors.centerIn: parent
                width: 40
                height: 40
                color: AppTheme.accent
                visible: screen.listState === null || screen.listState.isLoading
            }

            Text {
                objectName: "songsError"
                anchors.centerIn: parent
                visible: screen.listState !== null && screen.listState.errorText !== ""
                text: screen.listState ? screen.listState.errorText : ""
                textFormat: Text.PlainText
                font: AppTheme.bodyLarge
                color: AppTheme.secondaryText
            }

            ZTEmptyState {
                objectName: "songsEmptyState"
                anchors.centerIn: parent
                visible: screen.listState !== null && screen.listState.isEmpty
                icon: "music_note"
                title: "No songs yet"
                subtitle: "Create your first song to get started."
                actionLabel: "New Song"
                action: screen.promptCreate
            }

            ListView {
                id: list
                objectName: "songsList"
                anchors.fill: parent
                visible: screen.listState !== null && screen.listState.rows.length > 0
                model: screen.listState ? screen.listState.rows : []
                spacing: 8
                clip: true
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds

                delegate: ZTStaggeredListItem {
                    id: row
                    required property var modelData
                    required property int index
                    width: list.width

                    ZTListTile {
                        objectName: "songTile-" + row.modelData.songId
                        width: parent.width
                        title: row.modelData.title
                        subtitle: row.modelData.subtitle
                        isSelected: row.modelData.songId === screen.selectedSongId
                        onTap: screen.handleSongTap(row.modelData.songId)
                        trailing: Component {
                            TileMenu {
                                entries: ["Export", "Rename", "Delete"]
                                accessibleName: "Actions for " + row.modelData.title
                                onChosen: (choice) => {
                                    const song = row.modelData
                                    if (choice === 0) {
                                        screen.exportRequested(song.songId, song.title)
                                    } else if (choice === 1) {
                                        nameDialog.title = "Rename Song"
                                        nameDialog.initialValue = song.title
                                        nameDialog.renamedSongId = song.songId
                                        nameDialog.open()
                                    } else {
                                        deleteDialog.songId = song.songId
                                        deleteDialog.question = screen.controller.deleteQuestion(song.title)
                                        deleteDialog.open()
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    ZTFloatingAddButton {
        objectName: "songsAddButton"
        visible: screen.ownsPageFrame
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        accessibleName: "New Song"
        onActivated: screen.promptCreate()
    }

    SongNameDialog {
        id: nameDialog
        objectName: "songNameDialog"
        property string renamedSongId
        trimmedName: (text) => screen.controller.nameFromInput(text)
        onSubmitted: (name) => renamedSongId === "" ? screen.controller.create(name)
                                                    : screen.controller.rename(renamedSongId, name)
    }

    DeleteSongDialog {
        id: deleteDialog
        objectName: "deleteSongDialog"
        property string songId
        onConfirmed: screen.controller.remove(songId)
    }
}
