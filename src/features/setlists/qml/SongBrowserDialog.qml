import QtQuick
import Zentrik.Setlists
import Zentrik.Widgets

// Picks a stored song to add to a setlist; each opening follows the songs anew.
SetlistDialogFrame {
    id: dialog

    required property SetlistsScreenController controller
    property SongChoices choices: null

    signal songChosen(string songId, string songTitle)

    heading: "Add song"
    onAboutToShow: dialog.choices = dialog.controller.watchSongs()
    onClosed: dialog.choices = null

    contentItem: Item {
        implicitWidth: 420
        implicitHeight: dialog.choices && dialog.choices.status === "ready"
                        && dialog.choices.songs.length > 0 ? Math.min(songList.contentHeight, 400) : 120

        ZTSpinner {
            anchors.centerIn: parent
            width: 32
            height: 32
            visible: !dialog.choices || dialog.choices.status !== "ready"
        }
        Text {
            objectName: "noSongsText"
            anchors.centerIn: parent
            visible: dialog.choices !== null && dialog.choices.status === "ready"
                     && dialog.choices.songs.length === 0
            text: "No songs available"
            textFormat: Text.PlainText
            font: AppTheme.bodyLarge
            color: AppTheme.secondaryText
        }
        ListView {
            id: songList
            objectName: "songBrowserList"
            anchors.fill: parent
            clip: true
            spacing: 8
            model: dialog.choices ? dialog.choices.songs : []
            delegate: ZTListTile {
                required property var modelData
                objectName: "songChoice-" + modelData.id
                width: songList.width
                title: modelData.title
                subtitle: modelData.subtitle
                onTap: {
                    dialog.songChosen(modelData.id, modelData.title)
                    dialog.close()
                }
            }
        }
    }

    footer: ZTButtonRow {
        bottomPadding: 24
        rightPadding: 24
        layoutDirection: Qt.RightToLeft
        ZTButton {
            objectName: "songBrowserCancelButton"
            label: "Cancel"
            variant: ZTButtonVariant.Secondary
            onPressed: dialog.close()
        }
    }
}
