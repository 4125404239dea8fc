import QtQuick
import Zentrik.App
import Zentrik.Setlists
import Zentrik.Widgets

// The setlist screens over sample data, one page at a time: "list", "editor"
// and "dialog" (the editor with the pause step's dialog open).
Rectangle {
    id: root

    property string page: "list"
    property string setlistId

    color: AppTheme.background

    Loader {
        anchors.fill: parent
        sourceComponent: root.page === "list" ? listPage : editorPage
    }
    Component {
        id: listPage
        SetlistsScreen {
            selectedSetlistId: root.setlistId
            controller: App.setlists
        }
    }
    Component {
        id: editorPage
        SetlistEditorScreen {
            id: editor
            setlistId: root.setlistId
            controller: App.setlists
            stepDialogs: App.transitionStepDialogs
            Timer {
                running: root.page === "dialog" && editor.editorState !== null && editor.editorState.items.length > 0
                interval: 300
                onTriggered: {
                    const item = editor.editorState.items[0]
                    editor.openStepDialog(item.id, item.steps[1].id)
                }
            }
        }
    }
}
