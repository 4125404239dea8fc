import QtQuick
import QtTest
import Zentrik.LinkedAudio

TestCase {
    id: testCase
    name: "LinkedAudioSection"
    width: 480
    height: 800
    visible: true
    when: windowShown

    Component {
        id: editorComponent
        QtObject {
            property bool hasWaveform: false
            property var waveform
            property bool loading: true
            property string errorText: ""
            property string offsetText: "1500"
            property int offsetMillis: 1500
            property bool previewing: false
            property var calls: []
            signal previewFailed(string message)
            function adjustOffset(step) { calls.push("adjust " + step) }
            function typeOffset(text) { calls.push("type " + text) }
            function setOffsetMilliseconds(millis) { calls.push("set " + millis) }
            function setPlayInLiveMode(on) { calls.push("live " + on) }
            function togglePreviewFromQml() { calls.push("preview"); previewing = !previewing }
        }
    }
    Component {
        id: sectionComponent
        LinkedAudioSection { width: 440 }
    }

    function child(item, name) {
        const found = findChild(item, name)
        verify(found, name)
        return found
    }

    function test_withoutAFileOnlyAttachIsOffered() {
        let attached = 0
        const section = createTemporaryObject(sectionComponent, testCase, { attach: () => { attached += 1 } })
        verify(child(section, "songEditorAttachLinkedAudioButton").visible)
        verify(!child(section, "songEditorRemoveLinkedAudioButton").visible)
        mouseClick(child(section, "songEditorAttachLinkedAudioButton"))
        compare(attached, 1)
    }

    function test_theInlineEditorSendsItsCommands() {
        const editor = createTemporaryObject(editorComponent, testCase)
        let removed = 0
        const section = createTemporaryObject(sectionComponent, testCase, {
            hasFile: true, displayName: "Track.wav", offsetMillis: 1500, editor: editor,
            remove: () => { removed += 1 } })
        compare(child(section, "songLinkedAudioDisplayNameText").text, "Track.wav")
        compare(child(section, "songLinkedAudioOffsetField").text, "1500")
        mouseClick(child(section, "songLinkedAudioOffsetMinus100Button"))
        mouseClick(child(section, "songLinkedAudioOffsetPlus10Button"))
        mouseClick(child(section, "songLinkedAudioPlayInLiveModeSwitch"))
        const field = child(section, "songLinkedAudioOffsetField")
        field.forceActiveFocus()
        field.selectAll()
        keyClick(Qt.Key_Minus)
        keyClick(Qt.Key_5)
        compare(editor.calls, ["adjust -100", "adjust 10", "live false", "type -", "type -5"])

        const preview = child(section, "songLinkedAudioPreviewButton")
        compare(preview.label, "Preview")
        mouseClick(preview)
        compare(preview.label, "Stop")
        editor.previewFailed("Could not preview linked audio: Bad state: no device")
        compare(child(section, "songLinkedAudioPreviewFailure").text,
                "Could not preview linked audio: Bad state: no device")

        mouseClick(child(section, "songEditorRemoveLinkedAudioButton"))
        compare(removed, 1)
    }

    function test_aMissingFileAndARefusedPickAreSaidAndTheCursorLeavesTheErrorAlone() {
        const editor = createTemporaryObject(editorComponent, testCase, { loading: false, errorText: "File missing" })
        const section = createTemporaryObject(sectionComponent, testCase, {
            hasFile: true, displayName: "take.wav", editor: editor, fileMissing: true,
            pickError: "Format error: notes.wav cannot be played: Could not decode audio: unknown format" })
        verify(child(section, "songLinkedAudioFileMissing").visible)
        compare(child(section, "songLinkedAudioWaveformError").text, "File missing")
        verify(!child(section, "songLinkedAudioWaveformCursor").visible)
        compare(child(section, "songLinkedAudioPickError").text,
                "Format error: notes.wav cannot be played: Could not decode audio: unknown format")
        section.fileMissing = false
        section.pickError = ""
        editor.errorText = ""
        verify(!child(section, "songLinkedAudioFileMissing").visible)
        verify(!child(section, "songLinkedAudioPickError").visible)
        verify(child(section, "songLinkedAudioWaveformCursor").visible)
    }
}
