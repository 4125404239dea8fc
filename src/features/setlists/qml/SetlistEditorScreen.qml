pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Setlists
import Zentrik.Widgets

// One setlist as item cards, changed through the setlists controller and
// rebuilt from each stored copy the watch delivers. With its own page frame it
// has a title bar with an Export action (`exportRequested`); embedded (the
// desktop's right pane) the content alone. On the mobile layout the live
// access bar floats over the cards and runs `openLive`.
Item {
    id: screen

    required property SetlistsScreenController controller
    required property TransitionStepDialogs stepDialogs
    property string setlistId
    property bool ownsPageFrame: true
    readonly property SetlistDetailsWatch watch: setlistId === "" ? null : controller.watchSetlist(setlistId)
    readonly property var editorState: watch ? watch.state : null
    property TransitionStepDialog stepDialog: null
    property bool isMobileLayout: false
    // The live access bar's action (mobile layout).
    property var openLive: null

    signal exportRequested(string setlistId, string title)

    function openStepDialog(itemId, stepId) {
        screen.stepDialog = screen.stepDialogs.open(screen.watch, itemId, stepId)
        if (screen.stepDialog)
            stepDialogView.open()
    }

    objectName: "setlistEditorScreen"
    // The shell's Play plays the setlist open here: the page names it to the
    // shell on every delivery, and whenever the screen is shown again
    // (leaving the section forgot it).
    signal shownSetlist(SetlistDetailsWatch watch)

    onWatchChanged: screen.shownSetlist(screen.watch)
    onVisibleChanged: if (visible) screen.shownSetlist(screen.watch)

    Connections {
        target: screen.watch
        function onSetlistDelivered() {
            screen.shownSetlist(screen.watch)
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
        // Clear of the Export action.
        width: screen.width - 24 - 72
        elide: Text.ElideRight
        text: screen.editorState ? screen.editorState.title : "Setlist"
        textFormat: Text.PlainText
        font: AppTheme.headlineLarge
        color: AppTheme.text
    }
    ZTIconButton {
        objectName: "setlistEditorExportButton"
        anchors { right: parent.right; rightMargin: 16; verticalCenter: titleBar.verticalCenter }
        visible: screen.ownsPageFrame && screen.editorState !== null && screen.editorState.status === "ready"
        icon: "download"
        accessibleName: "Export"
        ToolTip.text: "Export"
        ToolTip.visible: isHovered
        onActivated: screen.exportRequested(screen.setlistId, screen.editorState.title)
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
            anchors { fill: parent; leftMargin: 16; rightMargin: 16; topMargin: 16 }
            visible: screen.editorState !== null && screen.editorState.status === "ready"
            // Room below the last card for the floating live access bar.
            bottomMargin: screen.isMobileLayout ? 100 : 16
            clip: true
            spacing: 12
            model: screen.editorState ? screen.editorState.items : []
            delegate: SetlistItemCard {
                required property var modelData
                width: cards.width
                item: modelData
                setlistId: screen.setlistId
                controller: screen.controller
                onStepDialogRequested: (itemId, stepId) => screen.openStepDialog(itemId, stepId)
            }
        }
    }

    ZTLiveAccessBar {
        objectName: "setlistLiveButton"
        visible: screen.isMobileLayout && screen.editorState !== null && screen.editorState.status === "ready"
        action: screen.openLive
    }

    TransitionStepDialogView {
        id: stepDialogView
        objectName: "transitionStepDialog"
        model: screen.stepDialog
    }
}
