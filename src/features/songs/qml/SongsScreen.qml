import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Zentrik.Widgets
import Zentrik.Songs

// The songs list. With `ownsPageFrame` (mobile) it brings a title bar
// "Songs" over the animated background and a floating add button; embedded
// as the desktop page's left pane it has a header with "New Song". A tap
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

        RowLayout {
            Layout.fillWidth: true

            Text {
                Layout.fillWidth: true
                horizontalAlignment: screen.ownsPageFrame ? Text.AlignHCenter : Text.AlignLeft
                text: "Songs"
                textFormat: Text.PlainText
                font: screen.ownsPageFrame ? AppTheme.titleLarge : AppTheme.headlineLarge
                color: AppTheme.text
            }
            ZTButton {
                objectName: "songsNewSongButton"
                visible: !screen.ownsPageFrame
                icon: "add"
                label: "New Song"
                onPressed: screen.promptCreate()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "songsLoading"
                anchors.centerIn: parent
                running: screen.listState === null || screen.listState.isLoading
                visible: running
                palette.dark: AppTheme.accent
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

    ZTButton {
        objectName: "songsAddButton"
        visible: screen.ownsPageFrame
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        icon: "add"
        Accessible.name: "New Song"
        onPressed: screen.promptCreate()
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
