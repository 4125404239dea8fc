import QtQuick
import Zentrik.Widgets
import Zentrik.Core

// The application frame: the shell of the variant, and the update dialog inside it.
Rectangle {
    id: frame

    required property ZentrikApp app
    required property bool mobile

    objectName: "applicationFrame"
    color: AppTheme.background

    Loader {
        anchors.fill: parent
        sourceComponent: frame.mobile ? mobileShell : desktopShell
    }
    Component {
        id: desktopShell
        DesktopShell { router: frame.app.router }
    }
    Component {
        id: mobileShell
        MobileShell { router: frame.app.router }
    }

    UpdateDialog {
        dialog: frame.app.updateDialog
    }
}
