import QtQuick
import QtTest
import Zentrik.Songs
import Zentrik.SongsTestBench

// The songs list over the in-memory repository: empty state, rows, taps,
// the name dialog and the delete confirmation.
TestCase {
    id: test
    name: "SongsScreen"
    visible: true
    when: windowShown
    width: 800
    height: 900

    Component {
        id: screenComponent
        SongsScreen {
            width: 600
            height: 800
            controller: SongsTestBench.list
        }
    }

    function init() {
        SongsTestBench.reset()
    }

    // A screen once the list shows `count` songs.
    function makeScreen(properties, count) {
        const screen = createTemporaryObject(screenComponent, test, properties || {})
        tryVerify(() => !screen.listState.isLoading && screen.listState.rows.length === (count || 0))
        return screen
    }

    function rowsOf(screen) {
        return screen.listState.rows.map(row => row.title + " | " + row.subtitle)
    }

    function test_emptyStateInBothFramings_data() {
        return [{ tag: "embedded", ownsPageFrame: false }, { tag: "own frame", ownsPageFrame: true }]
    }

    function test_emptyStateInBothFramings(data) {
        const screen = makeScreen({ ownsPageFrame: data.ownsPageFrame })
        const empty = findChild(screen, "songsEmptyState")
        tryVerify(() => empty.visible)
        compare(empty.title, "No songs yet")
        compare(empty.subtitle, "Create your first song to get started.")
        compare(empty.actionLabel, "New Song")
        verify(!findChild(screen, "songsList").visible)
        empty.action()
        const dialog = findChild(screen, "songNameDialog")
        tryVerify(() => dialog.opened)
        compare(dialog.title, "New Song")
        dialog.close()
    }

    function test_rowsShowTitleAndTempoNewestFirstWithTheSelectionMarked() {
        SongsTestBench.addSong("old", "Old song", 1600000000)
        SongsTestBench.addSong("new", "New song", 1700000000)
        const screen = makeScreen({ selectedSongId: "old" }, 2)
        compare(rowsOf(screen), ["New song | 120 BPM · 4/4", "Old song | 120 BPM · 4/4"])
        // The rows' delegates appear after the list state: look again until they are there.
        let oldTile = null
        let newTile = null
        tryVerify(() => (oldTile = findChild(screen, "songTile-old")) !== null
                  && (newTile = findChild(screen, "songTile-new")) !== null)
        verify(oldTile.isSelected)
        verify(!newTile.isSelected)
    }

    function test_aTapCallsTheCallbackInsteadOfOpening() {
        SongsTestBench.addSong("song", "Song")
        let tapped = ""
        let opened = ""
        const screen = makeScreen({ onSongTap: (songId) => { tapped = songId } }, 1)
        screen.openSong.connect((songId) => { opened = songId })
        let tile = null
        tryVerify(() => (tile = findChild(screen, "songTile-song")) !== null)
        tile.tap()
        compare(tapped, "song")
        compare(opened, "")

        screen.onSongTap = null
        tile.tap()
        compare(opened, "song")
    }

    function test_theNameDialogCreatesTrimmedNamesAndIgnoresBlanks() {
        const screen = makeScreen()
        screen.promptCreate()
        const dialog = findChild(screen, "songNameDialog")
        tryVerify(() => dialog.opened)
        const field = findChild(dialog.contentItem, "songNameField")
        field.text = "   "
        findChild(dialog.contentItem, "songNameSaveButton").pressed()
        verify(dialog.opened, "a blank name keeps the dialog open")
        field.text = "  Fresh tune  "
        field.submitted(field.text)
        tryVerify(() => !dialog.opened)
        tryVerify(() => screen.listState.rows.length === 1)
        compare(screen.listState.rows[0].title, "Fresh tune")
    }

    function test_renameFromTheRowMenu() {
        SongsTestBench.addSong("song", "Before")
        const screen = makeScreen({}, 1)
        let tile = null
        tryVerify(() => (tile = findChild(screen, "songTile-song")) !== null)
        findChild(tile, "tileMenuButton").chosen(1)
        const dialog = findChild(screen, "songNameDialog")
        tryVerify(() => dialog.opened)
        compare(dialog.title, "Rename Song")
        const field = findChild(dialog.contentItem, "songNameField")
        compare(field.text, "Before")
        field.text = " After "
        field.submitted(field.text)
        tryVerify(() => SongsTestBench.storedTitle("song") === "After")
    }

    function test_deleteOnlyOnConfirmationAndClearTheOpenSong() {
        SongsTestBench.addSong("open", "Open song", 1600000000)
        SongsTestBench.addSong("other", "Other song", 1700000000)
        SongsTestBench.setActiveSong("open")
        const screen = makeScreen({}, 2)
        const dialog = findChild(screen, "deleteSongDialog")
        let tile = null
        tryVerify(() => (tile = findChild(screen, "songTile-other")) !== null)

        findChild(tile, "tileMenuButton").chosen(2)
        tryVerify(() => dialog.opened)
        compare(findChild(dialog.contentItem, "deleteSongQuestion").text,
                "Delete \"Other song\"? This cannot be undone.")
        findChild(dialog.contentItem, "deleteSongCancelButton").pressed()
        tryVerify(() => !dialog.opened)
        compare(SongsTestBench.storedTitle("other"), "Other song")

        findChild(tile, "tileMenuButton").chosen(2)
        tryVerify(() => dialog.opened)
        findChild(dialog.contentItem, "deleteSongConfirmButton").pressed()
        tryVerify(() => screen.listState.rows.length === 1)
        compare(SongsTestBench.activeSongId(), "open", "another song stays open")

        tryVerify(() => (tile = findChild(screen, "songTile-open")) !== null)
        findChild(tile, "tileMenuButton").chosen(2)
        tryVerify(() => dialog.opened)
        findChild(dialog.contentItem, "deleteSongConfirmButton").pressed()
        tryVerify(() => SongsTestBench.activeSongId() === "")
        tryVerify(() => findChild(screen, "songsEmptyState").visible)
    }
}
