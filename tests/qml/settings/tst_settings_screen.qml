import QtQuick
import QtTest
import Zentrik.App
import Zentrik.Settings
import Zentrik.SettingsTest

// TestCase itself is never visible: the screens are made in this scene.
Item {
    id: scene
    width: 1000
    height: 2400

TestCase {
    id: testCase
    name: "SettingsScreen"
    when: windowShown

    Component {
        id: screenComponent
        SettingsScreen {
            width: scene.width
            height: scene.height
            desktop: App.desktop
            metronome: App.metronome
            mixer: App.audioMixer
        }
    }

    Component {
        id: pageComponent
        SettingsPage { pageKey: "/settings" }
    }

    // A click that the next one cannot turn into a double click.
    function tap(item, x, y) {
        mouseClick(item, x, y, Qt.LeftButton, Qt.NoModifier, Qt.styleHints.mouseDoubleClickInterval + 10)
    }
    function makeScreen() {
        return createTemporaryObject(screenComponent, scene)
    }
    function expand(screen, key) {
        const header = findChild(screen, "sectionHeader:" + key)
        // The column lays its sections out at the next polish.
        tryVerify(() => header.height > 0)
        tap(header)
        const body = findChild(screen, "sectionBody:" + key)
        tryVerify(() => body.item !== null)
        return body.item
    }
    function text(item) { return item.text }

    // The desktop page: a card of corner radius 20, at most 700 wide, centred;
    // narrower sections fill it.
    function test_theDesktopPageIsACentredCardAtMost700Wide() {
        const wide = createTemporaryObject(pageComponent, scene, { width: 1200, height: 800 })
        const panel = findChild(wide, "settingsPanel")
        compare(panel.width, 700)
        compare(panel.x, 250)
        compare(panel.radius, 20)
        verify(panel.clip)
        verify(!findChild(wide, "settingsScreen").ownsPageFrame)
        const narrow = createTemporaryObject(pageComponent, scene, { width: 600, height: 800 })
        compare(findChild(narrow, "settingsPanel").width, 600)
        compare(findChild(narrow, "settingsPanel").x, 0)
    }

    function test_everySectionStartsCollapsed() {
        const screen = makeScreen()
        for (const key of ["sound", "mixer", "device", "data", "about"]) {
            verify(findChild(screen, "section:" + key).visible, key)
            compare(findChild(screen, "sectionBody:" + key).item, null, key)
        }
        const header = findChild(screen, "sectionHeader:mixer")
        compare(header.Accessible.name, "Expand Mixer")
    }

    function test_mixerShowsFiveRowsInOrder() {
        const screen = makeScreen()
        const body = expand(screen, "mixer")
        const labels = ["Master Volume", "Metronome", "Song", "Cue", "Transition"]
        let lastY = -1
        for (const label of labels) {
            const row = findChild(body, "volumeRow:" + label)
            verify(row !== null, label)
            const y = row.mapToItem(body, 0, 0).y
            verify(y > lastY, label)
            lastY = y
        }
        // Collapsing destroys the body.
        tap(findChild(screen, "sectionHeader:mixer"))
        compare(findChild(screen, "sectionBody:mixer").item, null)
    }

    function test_movingSongTo73CallsTheMixerAndTheRowFollowsItsState() {
        const screen = makeScreen()
        const body = expand(screen, "mixer")
        const slider = findChild(body, "volumeSlider:Song")
        const percent = findChild(body, "volumePercent:Song")
        const before = SettingsFixture.savedSongVolumes().length
        compare(percent.text, screen.mixer.state.songVolumePercent + "%")
        // 73 of 100 steps along the track between the thumb's end positions.
        const x = slider.thumbRadius + (slider.width - 2 * slider.thumbRadius) * 0.73
        tap(slider, x, slider.height / 2)
        compare(screen.mixer.state.songVolumePercent, 73)
        compare(percent.text, "73%")
        const saves = SettingsFixture.savedSongVolumes()
        compare(saves.length, before + 1)
        compare(Number(saves[saves.length - 1]), 73)
    }

    function test_aLoadedVolumeAbove100IsShownAndNotWrittenBack() {
        SettingsFixture.loadMixerVolumes(80, 150, 80, 80)
        tryCompare(makeScreen().mixer.state, "songVolumePercent", 150)
        const before = SettingsFixture.savedSongVolumes().length
        const body = expand(makeScreen(), "mixer")
        compare(findChild(body, "volumePercent:Song").text, "150%")
        compare(SettingsFixture.savedSongVolumes().length, before)
    }

    function test_clickSoundListsTheSixSetsAndChoosingCallsTheMetronome() {
        const screen = makeScreen()
        const body = expand(screen, "sound")
        const card = findChild(body, "clickSoundCard")
        compare(card.options.map(option => card.labelBuilder(option)),
                ["Tock", "Blip", "Drum Kit", "Hype", "Metal Kit", "Mighty Kit"])
        card.changed("metalKit")
        tryCompare(screen.metronome.state, "clickSoundSet", "metalKit")
        compare(card.valueText, "Metal Kit")
    }

    function test_aFailedDeviceSwitchShowsTheSystemDefault() {
        SettingsFixture.setDevices(["3", "7"], "7")
        const screen = makeScreen()
        const body = expand(screen, "device")
        const card = findChild(body, "outputDeviceCard")
        tryVerify(() => card.visible)
        compare(card.options.map(option => card.labelBuilder(option)), ["System Default", "Device 3", "Device 7"])
        card.changed(1)
        tryCompare(card, "valueText", "Device 3")
        card.changed(2)
        tryCompare(card, "valueText", "System Default")
        // Opened again: the selection in force shows.
        card.changed(1)
        tryCompare(card, "valueText", "Device 3")
        const again = expand(makeScreen(), "device")
        tryCompare(findChild(again, "outputDeviceCard"), "valueText", "Device 3")
    }

    function test_aDoubleClickOnCheckForUpdatesStartsOneCheck() {
        const screen = makeScreen()
        const body = expand(screen, "about")
        compare(findChild(body, "versionText").text.indexOf("Version "), 0)
        const button = findChild(body, "checkForUpdatesButton")
        verify(button.visible)
        const before = SettingsFixture.updateChecks
        SettingsFixture.holdUpdateCheck()
        mouseDoubleClickSequence(button)
        compare(SettingsFixture.updateChecks, before + 1)
        compare(button.label, "Checking...")
        SettingsFixture.releaseUpdateCheck()
        tryCompare(findChild(body, "updateResult"), "text", "Could not check for updates.")
        compare(button.label, "Check for Updates")
    }

    function test_aCheckThatEndsAfterTheSectionClosedIsDropped() {
        const screen = makeScreen()
        expand(screen, "about")
        SettingsFixture.holdUpdateCheck()
        tap(findChild(findChild(screen, "sectionBody:about").item, "checkForUpdatesButton"))
        tap(findChild(screen, "sectionHeader:about"))
        compare(findChild(screen, "sectionBody:about").item, null)
        SettingsFixture.releaseUpdateCheck()
        wait(0)
        const body = expand(screen, "about")
        compare(findChild(body, "updateResult").text, "")
    }

    function test_theHomepageLinkOpensTheHttpsAddress() {
        const body = expand(makeScreen(), "about")
        const link = findChild(body, "homepageLink")
        verify(link.text.indexOf("https://") === 0)
        tap(link)
        compare(SettingsFixture.lastOpenedUrl, link.text)
    }

    function test_importAsksFirstAndAFileThatIsNoBackupFailsWithItsReason() {
        const screen = makeScreen()
        const body = expand(screen, "data")
        SettingsFixture.writeFile("notes.json", "these are my song notes")
        SettingsFixture.answerDialogsWith("", "notes.json")
        tap(findChild(body, "importBackupButton"))
        verify(findChild(body, "importBackupButton").isLoading, "busy while the file is read")
        let dialog = null
        tryVerify(() => (dialog = findChild(screen.Window.window.contentItem, "importConfirmation")) !== null
                  && dialog.opened)
        tap(findChild(dialog.contentItem, "importConfirmationReplace"))
        const error = findChild(body, "backupError")
        tryCompare(error, "text",
                   "Import failed: This file is not a Zentrik backup: it is not valid JSON (line 1, column 2).")
        verify(error.visible)
        compare(error.textFormat, Text.PlainText)
        verify(!findChild(body, "backupSuccess").visible)
    }

    function test_leavingTheScreenDuringTheConfirmationEndsTheImportWithNoChange() {
        const screen = makeScreen()
        const body = expand(screen, "data")
        SettingsFixture.writeFile("other.json", "{}")
        SettingsFixture.answerDialogsWith("", "other.json")
        const controller = screen.controller
        tap(findChild(body, "importBackupButton"))
        tryVerify(() => controller.state.isConfirmingImport)
        screen.destroy()
        tryVerify(() => !controller.state.isImporting)
        compare(controller.state.errorMessage, "")
        compare(controller.state.successMessage, "")
    }

    function test_exportWritesTheChosenFileAndCancelShowsNothing() {
        const screen = makeScreen()
        const body = expand(screen, "data")
        SettingsFixture.answerDialogsWith("", "")
        tap(findChild(body, "exportBackupButton"))
        tryCompare(findChild(body, "exportBackupButton"), "isLoading", false)
        compare(findChild(body, "backupSuccess").text, "")
        compare(findChild(body, "backupError").text, "")

        SettingsFixture.answerDialogsWith("Zentrik-Backup.json", "")
        tap(findChild(body, "exportBackupButton"))
        tryCompare(findChild(body, "backupSuccess"), "text", "Backup exported successfully.")
        verify(SettingsFixture.readFile("Zentrik-Backup.json").indexOf("schemaVersion") >= 0)
    }
}
}
