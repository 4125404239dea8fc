import QtQuick
import QtTest
import Zentrik.App
import Zentrik.Settings

Item {
    id: scene
    width: 390
    height: 1600

TestCase {
    name: "SettingsScreenMobile"
    when: windowShown

    Component {
        id: screenComponent
        SettingsScreen {
            width: scene.width
            height: scene.height
            ownsPageFrame: true
            desktop: App.desktop
            metronome: App.metronome
            mixer: App.audioMixer
        }
    }

    Component {
        id: pageComponent
        SettingsPage { width: scene.width; height: scene.height; pageKey: "settings" }
    }

    function test_theRoutesPageBringsItsOwnFrameOnMobile() {
        const page = createTemporaryObject(pageComponent, scene)
        verify(findChild(page, "settingsScreen").ownsPageFrame)
        const panel = findChild(page, "settingsPanel")
        compare(panel.width, scene.width)
        compare(panel.radius, 0)
    }

    function test_noDeviceSectionAndNoUpdateButton() {
        const screen = createTemporaryObject(screenComponent, scene)
        verify(!findChild(screen, "section:device").visible)
        tryVerify(() => findChild(screen, "sectionHeader:about").height > 0)
        mouseClick(findChild(screen, "sectionHeader:about"))
        const body = findChild(screen, "sectionBody:about").item
        verify(body !== null)
        verify(!findChild(body, "checkForUpdatesButton").visible)
        verify(findChild(body, "versionText").text.indexOf("Version ") === 0)
        verify(findChild(body, "homepageLink").visible)
    }
}
}
