import QtQuick
import Zentrik.Widgets
import Zentrik.Export
import Zentrik.LinkedAudio

// One screen at a time, chosen by `currentPage`: the export sheet over a
// stand-in controller in each state, and the waveform strip.
Window {
    id: window

    readonly property var pageNames: ["sheet-idle-song", "sheet-idle-setlist", "sheet-running",
                                      "sheet-complete", "sheet-failed", "waveform", "linked-audio-section"]
    property string currentPage: pageNames[0]
    // Set by the program: a ten-minute track's waveform.
    property var sampleWaveform

    function exportState(fields) {
        return Object.assign({ kind: "idle", progress: 0, progressPercent: 0, warnings: [], fileCount: 0,
                               message: "" }, fields)
    }
    readonly property var states: ({
        "sheet-idle-song": exportState({}),
        "sheet-idle-setlist": exportState({}),
        "sheet-running": exportState({ kind: "running", progress: 0.42, progressPercent: 42 }),
        "sheet-complete": exportState({ kind: "complete", fileCount: 1, warnings: [
            "Voice cues cannot be exported – system TTS does not support audio capture.",
            "Manual wait steps are skipped during export – transitions will be shorter than live."] }),
        "sheet-failed": exportState({ kind: "failed", message: "Bad state: Song not found: 6f1c2d" })
    })

    width: 480
    height: 720
    visible: true
    color: AppTheme.background

    QtObject {
        id: standIn
        property var state: window.states[window.currentPage] || window.exportState({})
        function cancelExport() {}
        function startExport() {}
        function saveExportedFiles() {}
        function estimateDuration(kind, id, includeCountIn, receiver, onEstimate) {
            onEstimate(kind === "setlist" ? "Duration: 12m 5s" : "Duration: 3m 5s")
        }
    }

    Rectangle {
        visible: window.currentPage.startsWith("sheet-")
        anchors.bottom: parent.bottom
        width: parent.width
        height: sheet.implicitHeight + 24
        radius: AppTheme.sheetRadius
        color: AppTheme.surface
        ExportSheetContent {
            id: sheet
            y: 16
            width: parent.width
            controller: standIn
            sourceKind: window.currentPage === "sheet-idle-setlist" ? "setlist" : "song"
            sourceId: "id"
            title: window.currentPage === "sheet-idle-setlist" ? "Friday Set" : "Intro: Take 2!"
            Component.onCompleted: estimate()
            onSourceKindChanged: estimate()
        }
    }

    QtObject {
        id: editorStandIn
        property bool hasWaveform: window.sampleWaveform !== undefined
        property var waveform: window.sampleWaveform
        property bool loading: false
        property string errorText: ""
        property string offsetText: "83250"
        property int offsetMillis: 83250
        property bool previewing: false
        signal previewFailed(string message)
        function adjustOffset(step) {}
        function typeOffset(text) {}
        function setOffsetMilliseconds(millis) {}
        function setPlayInLiveMode(on) {}
        function togglePreviewFromQml() {}
    }

    LinkedAudioSection {
        visible: window.currentPage === "linked-audio-section"
        x: 24
        y: 24
        width: parent.width - 48
        hasFile: true
        displayName: "Backing track (final mix).wav"
        offsetMillis: 83250
        editor: editorStandIn
    }

    Column {
        visible: window.currentPage === "waveform"
        x: 24
        y: 48
        width: parent.width - 48
        spacing: 24
        LinkedAudioWaveformEditor {
            objectName: "loadedWaveform"
            width: parent.width
            waveform: window.sampleWaveform
            hasWaveform: window.sampleWaveform !== undefined
            offsetMillis: 83250
        }
        LinkedAudioWaveformEditor { width: parent.width; loading: true }
        LinkedAudioWaveformEditor { width: parent.width; errorText: "Could not load waveform." }
    }
}
