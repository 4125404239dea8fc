import QtQuick
import QtTest
import Zentrik.Songs
import Zentrik.SongsTestBench

// The song editor screen over the in-memory repository and fake time: the
// sections of a rich song, typing with the auto-save, the BPM field, a
// missing song, and the Regenerate action's message.
TestCase {
    id: test
    name: "SongEditorScreen"
    visible: true
    when: windowShown
    width: 900
    height: 1000

    Component {
        id: editorComponent
        SongEditorScreen {
            width: 800
            height: 2400
            dependencies: SongsTestBench.editor
        }
    }

    function init() {
        SongsTestBench.reset()
    }

    function openEditor(songId) {
        const screen = createTemporaryObject(editorComponent, test, { songId: songId })
        tryVerify(() => screen.form !== null)
        return screen
    }

    function tile(screen, name) {
        let found = null
        tryVerify(() => (found = findChild(screen, name)) !== null, 5000, name)
        return found
    }

    function test_aRichSongShowsItsSectionsWithMenusWhereTheyAct() {
        SongsTestBench.addRichSong("rich", "Rich song")
        const screen = openEditor("rich")
        compare(tile(screen, "tempoMapSegmentTile-1").title, "Bars 1-8")
        compare(tile(screen, "tempoMapSegmentTile-1").subtitle, "96 BPM · 4/4")
        verify(findChild(tile(screen, "tempoMapSegmentTile-1"), "tileMenuButton") === null)
        compare(tile(screen, "tempoMapSegmentTile-9").title, "Bars 9-16")
        verify(findChild(tile(screen, "tempoMapSegmentTile-17"), "tileMenuButton") !== null)
        compare(tile(screen, "songLoopTile-rich-l1").subtitle, "1 repeats · 1 alternative endings")
        compare(tile(screen, "songEventTile-rich-e2").title, "Chorus · Bar 17")
        compare(tile(screen, "songEventTile-rich-e2").subtitle, "High pulse · 2 bars before")
        compare(tile(screen, "songEventTile-rich-e1").subtitle, "No audio cue")
        compare(tile(screen, "songBeatPatternTile-rich-p1").subtitle, "+1 subdivision · H N N N · Pass 2")
        compare(SongsTestBench.activeSongId(), "rich")

        findChild(tile(screen, "songEventTile-rich-e3"), "tileMenuButton").chosen(1)
        tryVerify(() => findChild(screen, "songEventTile-rich-e3") === null)
        SongsTestBench.advance(500)
        tryVerify(() => screen.form.songEventTiles.rowCount() === 2)
    }

    function test_typingSavesOnceAfterThePause() {
        SongsTestBench.addSong("song", "Plain")
        const screen = openEditor("song")
        SongsTestBench.advance(500)
        const saves = SongsTestBench.saveCount()
        const field = tile(screen, "songEditorTitleField")
        field.forceActiveFocus()
        field.selectAll()
        keyClick(Qt.Key_N)
        keyClick(Qt.Key_E)
        keyClick(Qt.Key_W)
        compare(field.text, "new")
        SongsTestBench.advance(499)
        compare(SongsTestBench.saveCount(), saves)
        SongsTestBench.advance(1)
        compare(SongsTestBench.saveCount(), saves + 1)
        compare(SongsTestBench.storedTitle("song"), "new")
    }

    function test_theBpmFieldReachesTheTempoOnlyWithinRange() {
        SongsTestBench.addSong("song", "Plain")
        const screen = openEditor("song")
        const field = tile(screen, "songEditorBpmField")
        field.forceActiveFocus()
        field.selectAll()
        // While typing, the stepper's value is the field itself and the
        // slider follows the typed number (at its end beyond the range).
        const slider = tile(screen, "songEditorBpmSlider")
        verify(findChild(screen, "stepperValue") === null, "no second number beside the field")
        keyClick(Qt.Key_3)
        compare(screen.form.state.startBpm, 120, "3 is no tempo")
        compare(field.text, "3")
        compare(slider.value, 20)
        keyClick(Qt.Key_0)
        compare(screen.form.state.startBpm, 30)
        compare(slider.value, 30)
        keyClick(Qt.Key_0)
        compare(screen.form.state.startBpm, 300)
        compare(slider.value, 300)
        keyClick(Qt.Key_0)
        compare(screen.form.state.startBpm, 300, "3000 is no tempo")
        compare(slider.value, 320)
        keyClick(Qt.Key_Backspace)

        screen.form.setStartBpm(20)
        verify(!tile(screen, "bpm-decrement").enabled)
        verify(tile(screen, "bpm-increment").enabled)
        screen.form.setStartBpm(320)
        verify(!tile(screen, "bpm-increment").enabled)
        SongsTestBench.advance(500)
        compare(SongsTestBench.storedStartBpm("song"), 320)
    }

    function test_anInvalidFormShowsItsErrorsAndRegenerateAsksToFixThem() {
        SongsTestBench.addSong("song", "Plain")
        const screen = openEditor("song")
        screen.form.setEndBarText("0")
        tile(screen, "songEditorRegenerateBeatmapButton").pressed()
        tryCompare(tile(screen, "snackBarText"), "text", "Cannot regenerate beatmap: fix form errors first")
        compare(screen.form.state.endBarError, "End bar must be at least 1")
        tryVerify(() => findChild(screen, "tempoMapUnavailable").visible)
    }

    function test_aMissingSongReadsSongNotFound() {
        const screen = createTemporaryObject(editorComponent, test, { songId: "missing" })
        const message = tile(screen, "songEditorMessage")
        tryVerify(() => message.visible, 5000, "loading " + screen.songId + " " + JSON.stringify(message.text))
        compare(message.text, "Song not found")

        SongsTestBench.addSong("gone", "Gone")
        const open = openEditor("gone")
        SongsTestBench.deleteSong("gone")
        tryVerify(() => open.form === null)
        tryCompare(tile(open, "songEditorMessage"), "text", "Song not found")
        SongsTestBench.advance(500)
        compare(SongsTestBench.storedTitle("gone"), "")
    }

    function test_theLiveAccessBarSavesThenOpensTheSongsLiveView() {
        SongsTestBench.addSong("song", "Plain")
        const screen = openEditor("song")
        verify(!tile(screen, "songEditorLiveButton").visible, "only where the page opens the live view")
        const opened = []
        screen.openLive = (songId) => opened.push(songId)
        const bar = tile(screen, "songEditorLiveButton")
        verify(bar.visible)

        screen.form.setTitleText("Live")
        bar.activated()
        verify(bar.isBusy)
        tryVerify(() => opened.length === 1)
        compare(opened[0], "song")
        compare(SongsTestBench.storedTitle("song"), "Live", "saved before the live view opens")
        tryVerify(() => !bar.isBusy)
    }
}
