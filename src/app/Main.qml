import QtQuick
import Zentrik.Widgets
import Zentrik.App

// The root: the splash covers the start while the audio starts, then
// cross-fades to the application frame, or to the failure screen when the
// audio engine could not start.
Item {
    id: root

    required property ZentrikApp app
    required property bool mobile

    // Qt's own controls in the window, the file dialogs above all, take the
    // theme's dark colours.
    readonly property var shownIn: Window.window
    onShownInChanged: if (shownIn) AppTheme.fillPalette(shownIn.palette)

    // The first frame is on screen: the desktop's update check may run.
    Connections {
        id: firstFrame
        target: root.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            root.app.firstFrameDrawn()
        }
    }

    ZTSplashScreen {
        id: splash
        objectName: "splash"
        anchors.fill: parent
        isReady: root.app.state.audioReady
        onExitStartedChanged: if (exitStarted) root.app.frameRevealed()

        Loader {
            anchors.fill: parent
            sourceComponent: root.app.state.audioFailed ? failureScreen : applicationFrame
        }
    }

    Component {
        id: applicationFrame

        AppFrame {
            app: root.app
            mobile: root.mobile
            // No clicks or keys reach the frame while the splash still covers it.
            enabled: splash.exitStarted
        }
    }

    Component {
        id: failureScreen

        AudioInitFailedApp {
            errorText: root.app.state.audioError
        }
    }
}
