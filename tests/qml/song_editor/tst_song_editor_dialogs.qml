import QtQuick
import QtTest
import Zentrik.App
import Zentrik.Songs
import Zentrik.SongEditorTest

// The song editor opening its record dialogs as the application does: add
// and edit a tempo change through its dialog, see the tile, and find the
// change in the database file after the auto-save; Cancel changes nothing.
Item {
    id: scene
    width: 1000
    height: 1400

    Component {
        id: editorComponent
        SongEditorScreen {
            id: screen
            width: 900
            height: 1300
            dependencies: App.songEditor

            SongEditorDialogHost {
                editor: screen
            }
        }
    }

    Component {
        id: desktopPage
        DesktopSongsPage {
            width: 1400
            height: 900
        }
    }

    TestCase {
        name: "SongEditorDialogs"
        when: windowShown

        property int nextSong: 0

        function openEditor() {
            const songId = "song-" + (++nextSong)
            SongEditorRig.storeSong(songId, "Plain")
            const screen = createTemporaryObject(editorComponent, scene, { songId: songId })
            tryVerify(() => screen.form !== null)
            SongEditorRig.advance(500)
            return screen
        }

        function find(parent, name) {
            let found = null
            tryVerify(() => (found = findChild(parent, name)) !== null, 5000, name)
            return found
        }

        // Opens the dialog through the editor's button or tile menu; the dialog.
        function openDialog(screen, pressOpener) {
            const host = findChild(screen, "songEditorDialogHost")
            const before = host.shownDialog
            pressOpener()
            verify(host.shownDialog !== null && host.shownDialog !== before, "a dialog opened")
            tryCompare(host.shownDialog, "opened", true)
            return host.shownDialog
        }

        // Clicks a section's Add button once the section has laid out the
        // tiles that the last save rebuilt.
        function pressAdd(screen, name) {
            const button = find(screen, name)
            waitForItemPolished(button.parent.parent)
            mouseClick(button)
        }

        function editFromMenu(screen, tileName) {
            return openDialog(screen, () => findChild(find(screen, tileName), "tileMenuButton").chosen(0))
        }

        function type(field, text) {
            field.forceActiveFocus()
            field.selectAll()
            for (const character of text)
                keyClick(character)
        }

        function test_addingATempoChangeShowsItsTileAndReachesTheFile() {
            const screen = openEditor()
            const dialog = openDialog(screen, () => pressAdd(screen, "songEditorAddTempoChangeButton"))
            compare(dialog.title, "Add tempo change")
            type(find(dialog.contentItem, "tempoChangeBarIndexField"), "5")
            type(find(dialog.contentItem, "tempoChangeBpmField"), "140")
            mouseClick(find(dialog.contentItem, "tempoChangeSaveButton"))
            tryCompare(dialog, "visible", false)

            compare(find(screen, "tempoMapSegmentTile-5").subtitle, "140 BPM · 4/4")
            compare(SongEditorRig.storedTempoChanges(screen.songId), [])
            SongEditorRig.advance(500)
            compare(SongEditorRig.storedTempoChanges(screen.songId), ["bar 5: 140 BPM 4/4"])
        }

        function test_editingKeepsTheRecordAndCancelChangesNothing() {
            const screen = openEditor()
            const adding = openDialog(screen, () => pressAdd(screen, "songEditorAddTempoChangeButton"))
            type(find(adding.contentItem, "tempoChangeBarIndexField"), "3")
            mouseClick(find(adding.contentItem, "tempoChangeSaveButton"))
            tryCompare(adding, "visible", false)
            SongEditorRig.advance(500)

            const editing = editFromMenu(screen, "tempoMapSegmentTile-3")
            compare(editing.title, "Edit tempo change")
            compare(find(editing.contentItem, "tempoChangeBarIndexField").text, "3")
            type(find(editing.contentItem, "tempoChangeBpmField"), "90")
            mouseClick(find(editing.contentItem, "tempoChangeCancelButton"))
            tryCompare(editing, "visible", false)
            SongEditorRig.advance(500)
            compare(SongEditorRig.storedTempoChanges(screen.songId), ["bar 3: 100 BPM 4/4"])

            const again = editFromMenu(screen, "tempoMapSegmentTile-3")
            type(find(again.contentItem, "tempoChangeBpmField"), "90")
            mouseClick(find(again.contentItem, "tempoChangeSaveButton"))
            tryCompare(again, "visible", false)
            compare(screen.form.tempoMapTiles.rowCount(), 2)
            SongEditorRig.advance(500)
            compare(SongEditorRig.storedTempoChanges(screen.songId), ["bar 3: 90 BPM 4/4"])
        }

        function test_eachKindOpensItsDialogFromTheForm() {
            const screen = openEditor()
            const cases = [
                ["songEditorAddLoopButton", "Add loop"],
                ["songEditorAddSongEventButton", "Add song event"],
                ["songEditorAddBeatPatternButton", "Add beat pattern"]
            ]
            for (const [button, title] of cases) {
                const dialog = openDialog(screen, () => pressAdd(screen, button))
                compare(dialog.title, title)
                dialog.close()
                tryCompare(dialog, "visible", false)
            }
        }

        function test_theDesktopPageHoldsTheShownSongForPlay() {
            SongEditorRig.storeSong("desk", "Desk")
            const page = createTemporaryObject(desktopPage, scene, { parameters: { id: "desk" } })
            tryCompare(App, "activeEditorSongId", "desk")
            verify(findChild(page, "songEditorDialogHost") !== null)
            page.parameters = {}
            tryCompare(App, "activeEditorSongId", "")
        }
    }
}
