import QtQuick
import Zentrik.Widgets

import Zentrik.Router
import Zt.Router

// The mobile frame: the current section above the bottom navigation bar,
// which hides on a live location.
Rectangle {
    id: shell

    required property Router router

    readonly property bool isLive: AppNavigation.isLiveLocation(router.state.location)

    objectName: "mobileShell"
    color: AppTheme.background

    RouterOutlet {
        x: 0
        y: 0
        width: shell.width
        height: shell.height - (navBar.visible ? navBar.height : 0)
        router: shell.router
    }

    ZTNavBar {
        id: navBar
        objectName: "navBar"
        visible: !shell.isLive
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        destinations: AppNavigation.destinations
        selectedIndex: shell.router.state.branch
        onDestinationSelected: index => shell.router.goBranch(index)
    }
}
