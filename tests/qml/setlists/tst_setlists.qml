import QtQuick
import QtTest
import Zentrik.App
import Zentrik.Setlists

TestCase {
    id: testCase
    name: "SetlistScreens"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    Component { id: listComponent; SetlistsScreen { width: 1000; height: 700; controller: App.setlists } }
    Component {
        id: editorComponent
        SetlistEditorScreen {
            width: 1000
            height: 700
            controller: App.setlists
            stepDialogs: App.transitionStepDialogs
        }
    }
    Component { id: browserComponent; SongBrowserDialog { controller: App.setlists } }

    function test_1_emptyListThenANewSetlist() {
        const screen = createTemporaryObject(listComponent, testCase)
        const empty = findChild(screen, "setlistsEmptyState")
        tryVerify(() => empty.visible)
        compare(empty.title, "No setlists yet")

        let created = false
        App.setlists.create("  Friday  ", () => { created = true })
        tryVerify(() => created)
        tryVerify(() => screen.listState.rows.length === 1)
        compare(screen.listState.rows[0].title, "Friday")
        compare(screen.listState.rows[0].subtitle, "0 songs")
        verify(!empty.visible)
    }

    function test_2_theSongBrowserWithNoSongs() {
        const dialog = createTemporaryObject(browserComponent, testCase)
        dialog.open()
        const text = findChild(dialog.contentItem, "noSongsText")
        tryVerify(() => text.visible)
        compare(text.text, "No songs available")
    }

    function test_3_aSetlistDeletedElsewhereIsNotFound() {
        const id = App.setlists.listState.rows[0].id
        const screen = createTemporaryObject(editorComponent, testCase, { setlistId: id })
        const noItems = findChild(screen, "noItemsText")
        tryVerify(() => noItems.visible)
        compare(noItems.text, "No songs in this setlist yet")

        App.setlists.remove(id, null)
        const message = findChild(screen, "setlistEditorMessage")
        tryVerify(() => message.visible)
        compare(message.text, "Setlist not found")
    }

    function test_4_anItemWhoseSongWasDeletedIsMarked() {
        let created = false
        App.setlists.create("Saturday", () => { created = true })
        tryVerify(() => created)
        // The list follows the store's watch, a turn of the event loop after the save.
        tryVerify(() => App.setlists.listState.rows.length === 1)
        const id = App.setlists.listState.rows[0].id
        App.setlists.addSong(id, "gone", "Gone song")
        const screen = createTemporaryObject(editorComponent, testCase, { setlistId: id })
        // The item's card is made again when the songs' watch delivers: find the mark each time.
        const mark = () => findChild(screen, "itemSongDeleted")
        tryVerify(() => mark() !== null && mark().visible)
        compare(mark().text, "Song deleted")
    }
}
