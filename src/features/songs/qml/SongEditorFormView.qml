import QtQuick
import Zentrik.Widgets
import Zentrik.Songs

// The song editor's form, bound to a SongEditorForm: one scrolling column of
// the song's fields and sections, ending with "Regenerate Beatmap". It keeps
// nothing of its own; every edit goes to the form, which answers with a new
// state. Add and edit of records open the editor's dialogs through
// `dialogRequested` (kind "tempoChange", "loop", "songEvent", "beatPattern";
// an empty record id for a new record).
Item {
    id: view

    property SongEditorForm form
    property bool isMobileLayout: false
    // The backing-track section, placed after the accent overview.
    property Component linkedAudioSection: null
    readonly property var formState: form ? form.state : null

    signal dialogRequested(string kind, string recordId)

    // A snack bar message from outside the form (its dialogs).
    function showMessage(text) { snackBars.show(text) }

    Connections {
        target: view.form
        function onMessage(text) { snackBars.show(text) }
    }

    Flickable {
        id: scroll
        objectName: "songEditorScrollView"
        anchors.fill: parent
        // After the last control: 100 of free space on the mobile variant,
        // where the live access bar floats over the list, else 16.
        contentHeight: column.y + column.implicitHeight + (view.isMobileLayout ? 100 : 16)
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 24
            y: 16
            width: scroll.width - 48
            spacing: 24
            visible: view.formState !== null

            // Why the last edits are not stored (the song as a whole was
            // refused); they stay in the form and are saved once it passes.
            Rectangle {
                objectName: "songEditorSaveError"
                visible: view.formState !== null && view.formState.saveError !== ""
                width: column.width
                height: visible ? saveErrorText.implicitHeight + 24 : 0
                radius: 12
                color: "transparent"
                border.color: AppTheme.danger

                Text {
                    id: saveErrorText
                    x: 16
                    width: parent.width - 32
                    anchors.verticalCenter: parent.verticalCenter
                    text: view.formState ? view.formState.saveError : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyMedium
                    color: AppTheme.danger
                }
            }

            FormTextField {
                width: column.width
                label: "Title"
                fieldName: "songEditorTitleField"
                value: view.formState ? view.formState.titleText : ""
                error: view.formState ? view.formState.titleError : ""
                onEdited: (text) => view.form.setTitleText(text)
                input.onAccepted: input.nextItemInFocusChain().forceActiveFocus()
            }

            SongTempoField {
                width: column.width
                label: "Start BPM"
                bpm: view.formState ? view.formState.startBpm : 120
                bpmText: view.formState ? view.formState.startBpmText : ""
                bpmError: view.formState ? view.formState.startBpmError : ""
                canDecrement: view.formState ? view.formState.canDecrementBpm : false
                canIncrement: view.formState ? view.formState.canIncrementBpm : false
                onStepped: (direction) => view.form.stepStartBpm(direction)
                onSlid: (bpm) => view.form.setStartBpm(bpm)
                onTyped: (text) => view.form.setStartBpmText(text)
            }

            SongMeterSelectorRow {
                width: column.width
                beatsPerBar: view.formState ? view.formState.beatsPerBar : 4
                beatUnit: view.formState ? view.formState.beatUnit : 4
                onBeatsPerBarChosen: (value) => view.form.setBeatsPerBar(value)
                onBeatUnitChosen: (value) => view.form.setBeatUnit(value)
            }

            CountInSection {
                width: column.width
                enabledValue: view.formState ? view.formState.countInEnabled : false
                barsText: view.formState ? view.formState.countInBarsText : ""
                barsError: view.formState ? view.formState.countInBarsError : ""
                onSwitched: (on) => view.form.setCountInEnabled(on)
                onBarsEdited: (text) => view.form.setCountInBarsText(text)
            }

            FormTextField {
                width: column.width
                label: "End bar"
                fieldName: "songEditorEndBarField"
                numeric: true
                value: view.formState ? view.formState.endBarText : ""
                error: view.formState ? view.formState.endBarError : ""
                onEdited: (text) => view.form.setEndBarText(text)
            }

            Text {
                objectName: "tempoMapUnavailable"
                visible: view.formState !== null && view.formState.tempoMapUnavailableText !== ""
                width: column.width
                wrapMode: Text.Wrap
                text: view.formState ? view.formState.tempoMapUnavailableText : ""
                textFormat: Text.PlainText
                font: AppTheme.bodyMedium
                color: AppTheme.danger
            }

            RecordSection {
                visible: view.formState !== null && view.formState.tempoMapUnavailableText === ""
                width: column.width
                title: "Tempo map"
                addButtonName: "songEditorAddTempoChangeButton"
                tilePrefix: "tempoMapSegmentTile-"
                tiles: view.form ? view.form.tempoMapTiles : null
                onAddRequested: view.dialogRequested("tempoChange", "")
                onEditRequested: (id) => view.dialogRequested("tempoChange", id)
                onDeleteRequested: (id) => view.form.deleteTempoChange(id)
            }

            RecordSection {
                width: column.width
                title: "Loops"
                emptyText: "No loops yet"
                addButtonName: "songEditorAddLoopButton"
                tilePrefix: "songLoopTile-"
                tiles: view.form ? view.form.loopTiles : null
                onAddRequested: view.dialogRequested("loop", "")
                onEditRequested: (id) => view.dialogRequested("loop", id)
                onDeleteRequested: (id) => view.form.deleteLoop(id)
            }

            RecordSection {
                width: column.width
                title: "Song events"
                emptyText: "No song events yet"
                addButtonName: "songEditorAddSongEventButton"
                tilePrefix: "songEventTile-"
                tiles: view.form ? view.form.songEventTiles : null
                onAddRequested: view.dialogRequested("songEvent", "")
                onEditRequested: (id) => view.dialogRequested("songEvent", id)
                onDeleteRequested: (id) => view.form.deleteSongEvent(id)
            }

            RecordSection {
                width: column.width
                title: "Beat patterns"
                emptyText: "No beat patterns yet"
                addButtonName: "songEditorAddBeatPatternButton"
                tilePrefix: "songBeatPatternTile-"
                tiles: view.form ? view.form.beatPatternTiles : null
                onAddRequested: view.dialogRequested("beatPattern", "")
                onEditRequested: (id) => view.dialogRequested("beatPattern", id)
                onDeleteRequested: (id) => view.form.deleteBeatPattern(id)
            }

            ZTLoopExpandedAccentGrid {
                objectName: "songEditorAccentGrid"
                visible: view.formState !== null && view.formState.hasBeatPatterns
                width: column.width
                bars: view.form ? view.form.expandedBars : null
            }

            Loader {
                width: column.width
                active: view.linkedAudioSection !== null
                sourceComponent: view.linkedAudioSection
            }

            ZTButton {
                objectName: "songEditorRegenerateBeatmapButton"
                isFullWidth: true
                label: view.formState && view.formState.isRegenerating ? "Regenerating..." : "Regenerate Beatmap"
                enabled: view.formState !== null && !view.formState.isRegenerating
                onPressed: view.form.regenerateBeatmap()
            }
        }
    }

    SnackBarHost {
        id: snackBars
    }
}
