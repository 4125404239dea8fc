import QtQuick
import Zentrik.Widgets

import Zentrik.App
import Zentrik.Router
import Zt.Router

// The application frame: the shell of the variant, and the update dialog inside it.
Rectangle {
    id: frame

    required property ZentrikApp app
    required property bool mobile

    // Made with the frame: the branches and their pages live as long as it.
    readonly property Router router: AppNavigation.createRouter(mobile)

    objectName: "applicationFrame"
    color: AppTheme.background

    Loader {
        anchors.fill: parent
        sourceComponent: frame.mobile ? mobileShell : desktopShell
    }
    Component {
        id: desktopShell
        DesktopShell {
            id: desktop
            router: frame.router
            // What the live page plays is set before the shell goes there,
            // after the open song's pending edit is saved.
            preparePlay: (branch, go) => App.prepareLiveForSection(branch, go)
            onSectionLeft: branch => {
                if (branch === 1) {
                    App.saveOpenSongEditors()
                    App.clearActiveEditorSong()
                }
                if (branch === 2)
                    App.clearActiveEditorSetlist()
            }

            // The shell clears its ids itself on leaving; the editors' next
            // song or setlist overrides that again.
            Binding {
                target: desktop
                property: "activeSongId"
                value: App.activeEditorSongId
                restoreMode: Binding.RestoreNone
            }
            Binding {
                target: desktop
                property: "activeSetlistId"
                value: App.activeEditorSetlistId
                restoreMode: Binding.RestoreNone
            }
        }
    }
    Component {
        id: mobileShell
        MobileShell { router: frame.router }
    }

    UpdateDialog {
        dialog: frame.app.updateDialog
    }
}
