pragma ComponentBehavior: Bound
import QtQuick
import Zentrik.App
import Zentrik.Setlists
import Zentrik.Widgets

// One setlist as item cards, changed through the setlists controller and
// rebuilt from each stored copy the watch delivers. With its own page frame it
// has a title bar; embedded (the desktop's right pane) the content alone.
Item {
    id: screen

    property string setlistId
    property bool ownsPageFrame: true
    readonly property SetlistDetailsWatch watch: setlistId === "" ? null : App.setlists.watchSetlist(setlistId)
    readonly property var editorState: watch ? watch.state : null
    property TransitionStepDialog stepDialog: null

    function openStepDialog(itemId, stepId) {
        screen.stepDialog = App.transitionStepDialogs.open(screen.watch, itemId, stepId)
        if (screen.stepDialog)
            stepDialogView.open()
    }

    objectName: "setlistEditorScreen"
    // The shell's Play plays the setlist open here.
    onWatchChanged: App.setActiveEditorSetlist(screen.watch)

    Connections {
        target: screen.watch
        function onSetlistDelivered() {
            App.setActiveEditorSetlist(screen.watch)
        }
    }

    ZTAnimatedBackground {
        anchors.fill: parent
        visible: screen.ownsPageFrame
    }

    Text {
        id: titleBar
        objectName: "setlistEditorTitle"
        anchors { left: parent.left; leftMargin: 24; top: parent.top; topMargin: 20 }
        visible: screen.ownsPageFrame
        height: visible ? implicitHeight + 20 : 0
        text: screen.editorState ? screen.editorState.title : "Setlist"
        textFormat: Text.PlainText
        font: AppTheme.headlineLarge
        color: AppTheme.text
    }

    Item {
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom }

        ZTSpinner {
            anchors.centerIn: parent
            width: 40
            height: 40
            color: AppTheme.accent
            visible: !screen.editorState || screen.editorState.status === "loading"
        }
        Text {
            objectName: "setlistEditorMessage"
            anchors.centerIn: parent
            visible: screen.editorState !== null && (screen.editorState.status === "failed"
                                                     || screen.editorState.status === "notFound")
            text: screen.editorState ? screen.editorState.message : ""
            textFormat: Text.PlainText
            font: AppTheme.bodyLarge
            color: AppTheme.secondaryText
        }
        Text {
            objectName: "noItemsText"
            anchors.centerIn: parent
            visible: screen.editorState !== null && screen.editorState.status === "ready"
                     && screen.editorState.items.length === 0
            text: "No songs in this setlist yet"
            textFormat: Text.PlainText
            font: AppTheme.bodyLarge
            color: AppTheme.secondaryText
        }
        ListView {
            id: cards
            objectName: "setlistItemsList"
            anchors { fill: parent; margins: 16 }
            visible: screen.editorState !== null && screen.editorState.status === "ready"
            clip: true
            spacing: 12
            model: screen.editorState ? screen.editorState.items : []
            delegate: SetlistItemCard {
                required property var modelData
                width: cards.width
                item: modelData
                setlistId: screen.setlistId
                onStepDialogRequested: (itemId, stepId) => screen.openStepDialog(itemId, stepId)
            }
        }
    }

    TransitionStepDialogView {
        id: stepDialogView
        objectName: "transitionStepDialog"
        model: screen.stepDialog
    }
}
