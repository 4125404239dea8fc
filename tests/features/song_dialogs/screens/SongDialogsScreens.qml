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
        "beat-pattern-edit", "song-event-add", "song-event-edit-voice", "loop-add", "loop-edit"]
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
        case "loop-add":
            show(loop, { loop: DialogTestBench.loop(false) })
            shown.loop.save()
            break
        case "loop-edit":
            show(loop, { loop: DialogTestBench.loop(true) })
            break
        }
    }

    Component { id: tempoChange; TempoChangeDialog {} }
    Component { id: beatPattern; BeatPatternDialog {} }
    Component { id: songEvent; SongEventDialog {} }
    Component { id: loop; LoopDialog {} }
}
