import QtQuick
import QtQuick.Controls.Basic
import Zentrik.Widgets
import Zentrik.Songs

// The song editor for one song: a spinner until the song arrives, "Error: …"
// when its stream fails, "Song not found" when it does not exist (also when
// it is deleted while open), else the form. With `ownsPageFrame` (mobile) it
// brings its title bar "Song" with an Export action over the animated
// background; embedded in the desktop songs page it is the body alone.
Item {
    id: screen

    property string songId
    property bool ownsPageFrame: false
    property bool isMobileLayout: false
    property SongEditorDependencies dependencies
    // The backing-track section the application places in the form.
    property Component linkedAudioSection: null
    readonly property SongEditorForm form: session.form
    // Given the song id, opens the live route; null on the desktop.
    property var openLive: null

    signal exportRequested(string songId)
    signal dialogRequested(string kind, string recordId)

    function showMessage(text) { formView.showMessage(text) }

    SongEditorSession {
        id: session
        dependencies: screen.dependencies
        songId: screen.songId
    }
    // Leaving the section forgot the open song; shown again, the screen names it again.
    onVisibleChanged: if (visible) session.publishActiveSong()

    Loader {
        anchors.fill: parent
        active: screen.ownsPageFrame
        sourceComponent: ZTAnimatedBackground {}
    }

    Item {
        id: titleBar
        visible: screen.ownsPageFrame
        width: parent.width
        height: screen.ownsPageFrame ? 64 : 0

        Text {
            anchors.centerIn: parent
            text: "Song"
            textFormat: Text.PlainText
            font: AppTheme.titleLarge
            color: AppTheme.text
        }
        ZTButton {
            objectName: "songEditorExportButton"
            visible: session.form !== null
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            variant: ZTButtonVariant.Secondary
            icon: "download"
            Accessible.name: "Export"
            ToolTip.text: "Export"
            onPressed: screen.exportRequested(screen.songId)
        }
    }

    Item {
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "songEditorLoading"
            anchors.centerIn: parent
            running: session.state.isLoading
            visible: running
            palette.dark: AppTheme.accent
        }

        Text {
            objectName: "songEditorMessage"
            anchors.centerIn: parent
            visible: !session.state.isLoading && session.form === null
            text: session.state.errorText !== "" ? session.state.errorText : "Song not found"
            textFormat: Text.PlainText
            font: AppTheme.bodyLarge
            color: AppTheme.secondaryText
        }

        SongEditorFormView {
            id: formView
            anchors.fill: parent
            visible: session.form !== null
            form: session.form
            isMobileLayout: screen.isMobileLayout
            linkedAudioSection: screen.linkedAudioSection
            onDialogRequested: (kind, recordId) => screen.dialogRequested(kind, recordId)
        }

        ZTLiveAccessBar {
            objectName: "songEditorLiveButton"
            visible: screen.openLive !== null && session.form !== null
            action: () => new Promise((resolve, reject) => session.openLiveView(
                songId => screen.openLive(songId),
                error => error === undefined ? resolve() : reject(error)))
        }
    }
}
