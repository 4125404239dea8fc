import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zentrik.Widgets
import Zentrik.SongDialogs

// Adds or edits one loop: start and end bar, repeat count, and per pass an
// optional alternative ending with its own time events, events and beat
// patterns, edited through the other record dialogs.
RecordDialog {
    id: dialog

    required property LoopDialogController loop

    signal message(string text)

    function openSubDialog(component, properties) {
        const sub = component.createObject(dialog.parent, properties)
        sub.open()
        return sub
    }
    // Each opens the sub-dialog and answers it (null when the pass has no
    // draft or the entry is gone).
    function openTempoChange(pass, id) {
        const controller = loop.openTempoChange(pass, id)
        return controller ? openSubDialog(tempoChangeDialog, { tempoChange: controller }) : null
    }
    function openSongEvent(pass, id) {
        const controller = loop.openSongEvent(pass, id)
        if (!controller)
            return null
        const sub = openSubDialog(songEventDialog, { event: controller })
        sub.message.connect(dialog.message)
        return sub
    }
    function openBeatPattern(pass, id) {
        const controller = loop.openBeatPattern(pass, id)
        return controller ? openSubDialog(beatPatternDialog, { pattern: controller }) : null
    }

    controller: loop
    buttonPrefix: "songLoop"
    width: 520

    // A closed sub-dialog goes.
    Component { id: tempoChangeDialog; TempoChangeDialog { onClosed: destroy() } }
    Component { id: songEventDialog; SongEventDialog { onClosed: destroy() } }
    Component { id: beatPatternDialog; BeatPatternDialog { onClosed: destroy() } }

    DialogField {
        fieldName: "songLoopStartBarField"
        label: "Start bar"
        numeric: true
        value: dialog.loop.startBarText
        error: dialog.loop.errors["songLoopStartBarField"] || ""
        onEdited: (text) => dialog.loop.setStartBarText(text)
    }
    DialogField {
        fieldName: "songLoopEndBarField"
        label: "End bar"
        numeric: true
        value: dialog.loop.endBarText
        error: dialog.loop.errors["songLoopEndBarField"] || ""
        onEdited: (text) => dialog.loop.setEndBarText(text)
    }
    DialogField {
        fieldName: "songLoopRepeatCountField"
        label: "Repeat count"
        numeric: true
        value: dialog.loop.repeatCountText
        error: dialog.loop.errors["songLoopRepeatCountField"] || ""
        onEdited: (text) => dialog.loop.setRepeatCountText(text)
    }

    Text {
        text: "Alternative endings"
        textFormat: Text.PlainText
        font: AppTheme.titleMedium
        color: AppTheme.text
    }

    // Only the endings in view are built: a large repeat count has many. An
    // edit inside an ending changes its row in place, which keeps its delegate
    // (and the keyboard focus); only a new number of passes rebuilds the list.
    ListView {
        objectName: "songLoopAlternativeEndings"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 480)
        clip: true
        spacing: 8
        interactive: contentHeight > height
        model: dialog.loop.endings
        delegate: AlternativeEndingSection {
            required ending
            width: ListView.view.width
            lengthError: dialog.loop.errors["songLoopAlternativeEndingLength-" + ending.pass] || ""
            onEnabledToggled: (on) => dialog.loop.setEndingEnabled(ending.pass, on)
            onLengthEdited: (text) => dialog.loop.setEndingLength(ending.pass, text)
            onAddTempoChange: dialog.openTempoChange(ending.pass, "")
            onEditTempoChange: (id) => dialog.openTempoChange(ending.pass, id)
            onDeleteTempoChange: (id) => dialog.loop.deleteTempoChange(ending.pass, id)
            onAddSongEvent: dialog.openSongEvent(ending.pass, "")
            onEditSongEvent: (id) => dialog.openSongEvent(ending.pass, id)
            onDeleteSongEvent: (id) => dialog.loop.deleteSongEvent(ending.pass, id)
            onAddBeatPattern: dialog.openBeatPattern(ending.pass, "")
            onEditBeatPattern: (id) => dialog.openBeatPattern(ending.pass, id)
            onDeleteBeatPattern: (id) => dialog.loop.deleteBeatPattern(ending.pass, id)
        }
    }
}
