import QtQuick
import QtQuick.Controls
import Zentrik.Widgets
import Zentrik.SongDialogs
import Zentrik.SongDialogsTestBench

// Each record dialog of the song editor, adding and editing, one at a time
// over the application's background, for the screenshots.
ApplicationWindow {
    id: window

    readonly property var pageNames: ["tempo-change-add", "tempo-change-edit", "beat-pattern-add",
        "beat-pattern-edit", "song-event-add", "song-event-edit-voice", "song-event-voice-lines", "loop-add",
        "loop-edit", "loop-three-endings-scrolled"]
    property string currentPage
    property var shown: null

    function show(component, properties) {
        if (shown)
            shown.destroy()
        shown = component.createObject(window.contentItem, properties)
        shown.open()
    }

    width: 1440
    height: 900
    visible: true
    color: AppTheme.background

    onCurrentPageChanged: {
        switch (currentPage) {
        case "tempo-change-add":
            show(tempoChange, { tempoChange: DialogTestBench.tempoChange(false) })
            break
        case "tempo-change-edit":
            show(tempoChange, { tempoChange: DialogTestBench.tempoChange(true) })
            break
        case "beat-pattern-add":
            show(beatPattern, { pattern: DialogTestBench.beatPattern(false) })
            break
        case "beat-pattern-edit":
            show(beatPattern, { pattern: DialogTestBench.beatPattern(true) })
            break
        case "song-event-add": {
            const event = DialogTestBench.songEvent(false)
            event.setCueType(7)
            show(songEvent, { event: event })
            event.save()
            break
        }
        case "song-event-edit-voice":
            show(songEvent, { event: DialogTestBench.songEvent(true) })
            break
        case "song-event-voice-lines": {
            // Spoken text pasted with its line breaks.
            const event = DialogTestBench.songEvent(true)
            event.setVoiceText("Coming up\nsecond verse\nthen the bridge")
            show(songEvent, { event: event })
            break
        }
        case "loop-add":
            show(loop, { loop: DialogTestBench.loop(false) })
            shown.loop.save()
            break
        case "loop-edit":
            show(loop, { loop: DialogTestBench.loop(true) })
            break
        case "loop-three-endings-scrolled": {
            // Taller than the window: the fields scroll above the buttons.
            const loopController = DialogTestBench.loop(true)
            loopController.setRepeatCountText("2")
            loopController.setEndingEnabled(1, true)
            loopController.setEndingEnabled(3, true)
            show(loop, { loop: loopController })
            scrollHalfway.start()
            break
        }
        }
    }

    // Scrolls the shown dialog's fields halfway once it has laid them out.
    Timer {
        id: scrollHalfway
        interval: 400
        onTriggered: {
            const scroll = window.findNamed(window.shown.contentItem, "songLoopScrollView")
            if (scroll)
                scroll.contentY = Math.round((scroll.contentHeight - scroll.height) / 2)
        }
    }

    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    Component { id: tempoChange; TempoChangeDialog {} }
    Component { id: beatPattern; BeatPatternDialog {} }
    Component { id: songEvent; SongEventDialog {} }
    Component { id: loop; LoopDialog {} }
}
