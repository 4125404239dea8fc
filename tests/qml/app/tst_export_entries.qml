import QtQuick
import QtTest
import Zentrik.App

// Every place that offers an export opens the export sheet for its record,
// and the mobile setlist editor's live access bar opens the live view.
Item {
    id: scene
    width: 900
    height: 900

TestCase {
    id: testCase
    name: "ExportEntries"
    when: windowShown

    Component { id: setlistsPage; SetlistsPage { width: 900; height: 900 } }
    Component { id: desktopSetlistsPage; DesktopSetlistsPage { width: 900; height: 900 } }
    Component { id: setlistEditorPage; SetlistEditorPage { width: 900; height: 900 } }
    Component { id: songsPage; SongsPage { width: 900; height: 900 } }
    Component { id: songEditorPage; SongEditorPage { width: 900; height: 900 } }
    Component { id: desktopSongsPage; DesktopSongsPage { width: 900; height: 900 } }
    Component {
        id: routerComponent
        QtObject {
            property var locations: []
            function go(location) { locations.push(location) }
        }
    }

    property string setlistId
    property string songId

    function initTestCase() {
        let created = false
        App.setlists.create("Friday Gig", () => { created = true })
        tryVerify(() => created)
        tryVerify(() => App.setlists.listState.rows.length === 1)
        setlistId = App.setlists.listState.rows[0].id
        App.songs.create("Ballad")
        tryVerify(() => App.songs.state.rows.length === 1)
        songId = App.songs.state.rows[0].songId
    }

    function child(item, name) {
        let found = null
        tryVerify(() => (found = findChild(item, name)) !== null, 3000, name)
        return found
    }
    // The export sheet opened over `page`, for the record.
    function verifySheet(page, kind, id, title) {
        const sheet = child(page, "exportSheet")
        compare(sheet.sourceKind, kind)
        compare(sheet.sourceId, id)
        compare(sheet.title, title)
        tryVerify(() => findChild(sheet, "exportStartButton") !== null && findChild(sheet, "exportStartButton").visible)
    }

    function test_setlistRowMenuExport() {
        for (const component of [setlistsPage, desktopSetlistsPage]) {
            const page = createTemporaryObject(component, scene, { router: createTemporaryObject(routerComponent, scene) })
            const button = child(page, "setlistMenuButton-" + setlistId)
            button.activated()
            const menu = child(button, "setlistRowMenu")
            tryCompare(menu, "opened", true)
            const entry = menu.itemAt(0)
            compare(entry.objectName, "setlistMenu-export")
            compare(entry.text, "Export")
            mouseClick(entry)
            verifySheet(page, "setlist", setlistId, "Friday Gig")
        }
    }

    function test_setlistEditorExportAndLiveAccess() {
        const router = createTemporaryObject(routerComponent, scene)
        const page = createTemporaryObject(setlistEditorPage, scene, { router: router, parameters: { id: setlistId } })
        const live = child(page, "setlistLiveButton")
        tryVerify(() => live.visible)
        mouseClick(live)
        tryVerify(() => router.locations.length === 1)
        compare(router.locations[0], "/setlists/" + setlistId + "/live")

        const exportButton = child(page, "setlistEditorExportButton")
        tryVerify(() => exportButton.visible)
        mouseClick(exportButton)
        verifySheet(page, "setlist", setlistId, "Friday Gig")
    }

    function test_desktopSongEditorHasItsBackingTrackSection() {
        const page = createTemporaryObject(desktopSongsPage, scene, { parameters: { id: songId } })
        tryVerify(() => child(page, "songEditorLinkedAudioSection").controller !== null)
        verify(child(page, "songEditorAttachLinkedAudioButton").visible)
    }

    function test_songRowMenuExport() {
        const page = createTemporaryObject(songsPage, scene)
        const row = child(page, "songTile-" + songId)
        const menuButton = child(row, "tileMenuButton")
        compare(menuButton.entries[0], "Export")
        menuButton.chosen(0)
        verifySheet(page, "song", songId, "Ballad")
    }

    function test_songEditorExportAndItsBackingTrackSection() {
        const page = createTemporaryObject(songEditorPage, scene, { parameters: { id: songId } })
        const attach = child(page, "songEditorAttachLinkedAudioButton")
        tryVerify(() => attach.visible)
        tryVerify(() => child(page, "songEditorLinkedAudioSection").controller !== null)
        const exportButton = child(page, "songEditorExportButton")
        tryVerify(() => exportButton.visible)
        mouseClick(exportButton)
        verifySheet(page, "song", songId, "Ballad")
    }
}
}
