import QtQuick
import QtTest
import Zentrik.App
import Zentrik.Widgets

// The Songs and Setlists pages look alike: one header (heading, its size and
// place, the New button's place) and one row style with the same row menu.
// On the mobile pages the content scrolls clear of the floating live access
// bar.
Item {
    id: scene
    width: 1440
    height: 900

    TestCase {
        id: testCase
        name: "ListPages"
        when: windowShown

        Component { id: desktopSongsPage; DesktopSongsPage { width: 1000; height: 800 } }
        Component { id: desktopSetlistsPage; DesktopSetlistsPage { width: 1000; height: 800 } }
        Component { id: songEditorPage; SongEditorPage { width: 390; height: 780 } }
        Component { id: setlistEditorPage; SetlistEditorPage { width: 390; height: 780 } }

        property string setlistId
        property string songId

        // The App is shared with the other test files: rows are found by title.
        function initTestCase() {
            let created = false
            App.setlists.create("Look Gig", () => { created = true })
            tryVerify(() => created)
            let setlist = null
            tryVerify(() => (setlist = App.setlists.listState.rows.find(row => row.title === "Look Gig")) !== undefined)
            setlistId = setlist.id
            App.songs.create("Look Ballad")
            let song = null
            tryVerify(() => (song = App.songs.state.rows.find(row => row.title === "Look Ballad")) !== undefined)
            songId = song.songId
            App.setlists.addSong(setlistId, songId, "Look Ballad")
        }

        function child(item, name) {
            let found = null
            tryVerify(() => (found = findChild(item, name)) !== null, 3000, name)
            return found
        }
        function inPage(item, page) {
            const place = item.mapToItem(page, 0, 0)
            return { x: place.x, y: place.y, width: item.width, height: item.height }
        }

        function test_bothListPagesShareTheirHeaderAndRowStyle() {
            const songs = createTemporaryObject(desktopSongsPage, scene)
            const setlists = createTemporaryObject(desktopSetlistsPage, scene)
            const songsHeading = child(songs, "songsHeading")
            const setlistsHeading = child(setlists, "setlistsHeading")
            compare(songsHeading.font.pixelSize, setlistsHeading.font.pixelSize)
            compare(songsHeading.font.weight, setlistsHeading.font.weight)
            waitForItemPolished(songs)
            waitForItemPolished(setlists)
            const songsPlace = inPage(songsHeading, songs)
            const setlistsPlace = inPage(setlistsHeading, setlists)
            compare([songsPlace.x, songsPlace.y, songsPlace.height], [setlistsPlace.x, setlistsPlace.y, setlistsPlace.height])
            const newSong = child(songs, "songsNewSongButton")
            const newSetlist = child(setlists, "newSetlistButton")
            const songButton = inPage(newSong, songs)
            const setlistButton = inPage(newSetlist, setlists)
            compare(songButton.x + songButton.width, setlistButton.x + setlistButton.width, "right edges")
            compare(songButton.y, setlistButton.y)
            compare(songButton.height, setlistButton.height)

            const songRow = child(songs, "songTile-" + songId)
            const setlistRow = child(setlists, "setlistRow-" + setlistId)
            tryVerify(() => songRow.width > 0 && setlistRow.width > 0)
            compare(inPage(songRow, songs).x, inPage(setlistRow, setlists).x)
            compare(songRow.width, setlistRow.width)
            compare(songRow.height, setlistRow.height)
            // One row menu: the kit's, bare dots in the muted colour, opening a pop-up menu.
            const songMenu = child(songRow, "tileMenuButton")
            const setlistMenu = child(setlistRow, "setlistMenuButton-" + setlistId)
            for (const menu of [songMenu, setlistMenu]) {
                compare(menu.icon, "more_vert")
                compare(menu.iconColor, AppTheme.mutedText)
                compare(menu.width, songMenu.width)
            }
            compare(songMenu.entries, ["Export", "Rename", "Delete"])
            compare(setlistMenu.entries, ["Export", "Add song", "Rename", "Delete"])
        }

        // Scrolled to its end, the mobile editor's last control ends at least
        // 16 above the floating live access bar.
        function test_mobileEditorsScrollClearOfTheLiveAccessBar_data() {
            return [{ tag: "song editor", page: songEditorPage, id: () => songId, list: "songEditorScrollView",
                      last: "songEditorRegenerateBeatmapButton", bar: "songEditorLiveButton" },
                    { tag: "setlist editor", page: setlistEditorPage, id: () => setlistId, list: "setlistItemsList",
                      last: "setlistItemsList", bar: "setlistLiveButton" }]
        }
        function test_mobileEditorsScrollClearOfTheLiveAccessBar(data) {
            const page = createTemporaryObject(data.page, scene, { parameters: { id: data.id() } })
            const bar = child(page, data.bar)
            tryVerify(() => bar.visible)
            const list = child(page, data.list)
            waitForItemPolished(page)
            tryVerify(() => list.contentHeight > 0)
            list.contentY = Math.max(0, list.contentHeight + (list.bottomMargin || 0) - list.height)
            waitForRendering(page)
            const barTop = bar.mapToItem(page, 0, 0).y
            let lastBottom
            if (data.last === data.list) {
                // The list's last card.
                const content = list.contentItem
                let bottom = 0
                for (let i = 0; i < content.children.length; ++i) {
                    const card = content.children[i]
                    if (card.visible && card.height > 0)
                        bottom = Math.max(bottom, card.mapToItem(page, 0, card.height).y)
                }
                lastBottom = bottom
            } else {
                const last = child(page, data.last)
                lastBottom = last.mapToItem(page, 0, last.height).y
            }
            verify(lastBottom > 0)
            verify(lastBottom + 16 <= barTop, "ends " + (barTop - lastBottom) + " above the bar")
        }
    }
}
