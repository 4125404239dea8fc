import QtQuick
import Zentrik.App
import Zentrik.Songs
import Zentrik.SongDialogs

// Opens the record dialogs that `editor` asks for (its dialogRequested) over
// the window, for the editor's form. The dialogs hand their results to the
// form themselves (App.songEditorDialogs); their messages (a failed preview)
// show in the editor's snack bar.
Item {
    id: host

    objectName: "songEditorDialogHost"

    property SongEditorScreen editor
    readonly property SongEditorForm form: editor ? editor.form : null
    // The dialog opened last, while it exists.
    property var shownDialog: null

    // The dialog opened for the kind ("tempoChange", "loop", "songEvent",
    // "beatPattern") and record (empty to add one), or null when there is
    // no form or no such record.
    function open(kind, recordId) {
        if (!form || !App)
            return null
        const dialogs = App.songEditorDialogs
        switch (kind) {
        case "tempoChange":
            return show(tempoChangeDialog, "tempoChange", dialogs.openTempoChange(form, recordId))
        case "beatPattern":
            return show(beatPatternDialog, "pattern", dialogs.openBeatPattern(form, recordId))
        case "songEvent":
            return show(songEventDialog, "event", dialogs.openSongEvent(form, recordId))
        case "loop":
            return show(loopDialog, "loop", dialogs.openLoop(form, recordId))
        }
        return null
    }
    // The view of the controller (given to it as `property`), open.
    function show(component, property, controller) {
        if (!controller)
            return null
        const dialog = component.createObject(host, { [property]: controller })
        App.songEditorDialogs.releaseWith(controller, dialog)
        dialog.open()
        shownDialog = dialog
        return dialog
    }

    Connections {
        target: host.editor
        function onDialogRequested(kind, recordId) { host.open(kind, recordId) }
    }

    // A closed dialog goes; its messages show in the editor's snack bar.
    Component {
        id: tempoChangeDialog
        TempoChangeDialog { onClosed: destroy() }
    }
    Component {
        id: beatPatternDialog
        BeatPatternDialog { onClosed: destroy() }
    }
    Component {
        id: songEventDialog
        SongEventDialog {
            onClosed: destroy()
            onMessage: (text) => host.editor.showMessage(text)
        }
    }
    Component {
        id: loopDialog
        LoopDialog {
            onClosed: destroy()
            onMessage: (text) => host.editor.showMessage(text)
        }
    }
}
