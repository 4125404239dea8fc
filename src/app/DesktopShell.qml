pragma ComponentBehavior: Bound
import QtQuick
import Zentrik.Widgets

import Zentrik.Router
import Zt.Router

// The desktop frame: the navigation rail with the Play button beside the
// current section. On a live location the section fills the window and the
// rail hides; the sections' pages are the same items either way.
Rectangle {
    id: shell

    required property Router router
    // The ids of the song and the setlist their editors show ("" for none).
    property string activeSongId: ""
    property string activeSetlistId: ""

    readonly property int branch: router.state.branch
    readonly property bool isLive: AppNavigation.isLiveLocation(router.state.location)
    readonly property string livePath: AppNavigation.livePath(
        branch, router.state.location, branch === 1 ? activeSongId : branch === 2 ? activeSetlistId : "")

    // Play's preparation, given the branch and a function that goes on to the
    // live path once the live view's context is set (the frame saves the open
    // song first); without one, Play goes at once.
    property var preparePlay: null

    // The section left for another (its editor closes).
    signal sectionLeft(int branch)

    function selectDestination(index) {
        // The section being left forgets its open item.
        if (branch === 1 && index !== 1)
            activeSongId = ""
        if (branch === 2 && index !== 2)
            activeSetlistId = ""
        if (index !== branch)
            sectionLeft(branch)
        router.goBranch(index)
    }
    function play() {
        if (livePath === "")
            return
        const path = livePath
        const go = () => router.go(path)
        if (preparePlay)
            preparePlay(branch, go)
        else
            go()
    }

    objectName: "desktopShell"
    color: AppTheme.background

    Rectangle {
        id: rail
        objectName: "navigationRail"
        visible: !shell.isLive
        x: 12
        y: 16
        width: 220
        height: shell.height - 32
        radius: 16
        color: AppTheme.surface

        Column {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 4

            Text {
                text: "Zentrik"
                textFormat: Text.PlainText
                font: AppTheme.headlineLarge
                color: AppTheme.text
            }
            Text {
                text: "Desktop"
                textFormat: Text.PlainText
                font: AppTheme.labelSmall
                color: AppTheme.labelSmallColor
            }
            Item { width: 1; height: 12 }
            ZTButton {
                objectName: "playButton"
                label: "Play"
                icon: "play_arrow"
                width: 180
                height: 40
                enabled: shell.livePath !== ""
                onPressed: shell.play()
            }
            Item { width: 1; height: 16 }
            Repeater {
                model: AppNavigation.destinations

                ZTListTile {
                    required property var modelData
                    required property int index
                    objectName: "destination" + index
                    width: 180
                    title: modelData.label
                    isSelected: index === shell.branch
                    onTap: shell.selectDestination(index)
                }
            }
        }
    }

    Rectangle {
        id: divider
        visible: !shell.isLive
        x: rail.x + rail.width
        y: rail.y
        width: 1
        height: rail.height
        color: AppTheme.border
    }

    Rectangle {
        id: content
        objectName: "sectionContent"
        x: shell.isLive ? 0 : divider.x + divider.width
        y: shell.isLive ? 0 : rail.y
        width: shell.isLive ? shell.width : shell.width - x - 12
        height: shell.isLive ? shell.height : rail.height
        color: AppTheme.background

        RouterOutlet {
            anchors.fill: parent
            anchors.margins: shell.isLive ? 0 : 24
            router: shell.router
        }
    }
}
