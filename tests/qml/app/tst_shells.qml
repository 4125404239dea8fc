import QtQuick
import QtTest
import Zentrik.App
import Zentrik.Router

// TestCase itself is never visible: the shells are made in this scene.
Item {
    id: scene
    width: 1440
    height: 900

TestCase {
    id: testCase
    name: "Shells"
    when: windowShown

    Component {
        id: desktopShell
        DesktopShell { width: 1440; height: 900 }
    }
    Component {
        id: mobileShell
        MobileShell { width: 390; height: 844 }
    }

    function desktop() {
        const router = AppNavigation.createRouter(false)
        return createTemporaryObject(desktopShell, scene, { router: router })
    }

    function test_startsAtTheMetronomeWithTheRail() {
        const shell = desktop()
        compare(shell.router.state.location, "/metronome")
        verify(findChild(shell, "navigationRail").visible)
        verify(findChild(shell, "page:/metronome") !== null)
    }

    function test_liveHidesTheRailAndKeepsThePages() {
        const shell = desktop()
        shell.router.go("/songs/a")
        const songPage = findChild(shell, "page:/songs/a")
        const listPage = findChild(shell, "page:/songs")
        verify(songPage !== null)
        shell.router.go("/songs/a/live")
        verify(!findChild(shell, "navigationRail").visible)
        compare(findChild(shell, "sectionContent").width, shell.width)
        compare(findChild(shell, "page:/songs/a"), songPage)
        shell.router.pop()
        verify(findChild(shell, "navigationRail").visible)
        compare(findChild(shell, "page:/songs/a"), songPage)
        compare(findChild(shell, "page:/songs"), listPage)
        verify(songPage.visible)
    }

    function test_sectionsKeepTheirPagesAcrossSwitches() {
        const shell = desktop()
        shell.router.go("/setlists/b")
        const setlistPage = findChild(shell, "page:/setlists/b")
        mouseClick(findChild(shell, "destination0"))
        compare(shell.router.state.location, "/metronome")
        verify(!setlistPage.visible)
        mouseClick(findChild(shell, "destination2"))
        compare(shell.router.state.location, "/setlists/b")
        compare(findChild(shell, "page:/setlists/b"), setlistPage)
        verify(setlistPage.visible)
    }

    function test_playOpensTheMetronomesLivePageOutsideSongsAndSetlists() {
        const shell = desktop()
        mouseClick(findChild(shell, "destination3"))
        const play = findChild(shell, "playButton")
        verify(play.enabled)
        mouseClick(play)
        compare(shell.router.state.location, "/metronome/live")
        compare(shell.router.state.branch, 0)
    }

    function test_playNeedsTheOpenItemInItsEditor() {
        const shell = desktop()
        const play = findChild(shell, "playButton")
        shell.activeSongId = "s1"
        shell.router.go("/songs")
        verify(!play.enabled)
        shell.activeSongId = ""
        shell.router.go("/songs/s1")
        verify(!play.enabled)
        shell.activeSongId = "s1"
        verify(play.enabled)
        mouseClick(play)
        compare(shell.router.state.location, "/songs/s1/live")
    }

    function test_leavingTheSongsSectionForgetsTheActiveSong() {
        const shell = desktop()
        shell.router.go("/songs/s1")
        shell.activeSongId = "s1"
        mouseClick(findChild(shell, "destination2"))
        compare(shell.activeSongId, "")
    }

    function test_theSongsPageIsTwoPanesWithAPlaceholderUntilASongIsChosen() {
        const shell = desktop()
        shell.router.go("/songs")
        const page = findChild(shell, "page:/songs").children[0].item
        const placeholder = findChild(page, "songPlaceholder")
        verify(placeholder.visible)
        compare(placeholder.title, "Select a song to edit")
        // The list takes two parts of the width and the editor three, 24 apart.
        const editorPane = placeholder.parent
        fuzzyCompare(editorPane.x - 24, (page.width - 24) / 5 * 2, 0.01)
        fuzzyCompare(editorPane.width, (page.width - 24) / 5 * 3, 0.01)
        compare(editorPane.radius, 20)
        shell.router.go("/songs/s1")
        verify(!findChild(findChild(shell, "page:/songs/s1").children[0].item, "songPlaceholder").visible)
    }

    function test_pagesGetTheirLocationParametersAndRouter() {
        const shell = desktop()
        shell.router.go("/songs/a%20b")
        const page = findChild(shell, "page:/songs/a%20b").children[0].item
        compare(page.pageKey, "/songs/a%20b")
        compare(page.parameters.id, "a b")
        compare(page.router, shell.router)
    }

    function test_anUnmatchedPathShowsTheErrorPage() {
        const shell = desktop()
        shell.router.go("/foo")
        verify(findChild(shell, "routerErrorPage").visible)
    }

    function test_mobileBarHidesOnLivePages() {
        const router = AppNavigation.createRouter(true)
        const shell = createTemporaryObject(mobileShell, scene, { router: router })
        const bar = findChild(shell, "navBar")
        verify(bar.visible)
        router.go("/songs/x/live")
        verify(!bar.visible)
        compare(findChild(shell, "page:/songs/x").parent, findChild(shell, "branch1"))
        router.pop()
        verify(bar.visible)
        mouseClick(findChild(bar, "navItem3"))
        compare(router.state.location, "/settings")
    }
}
}
