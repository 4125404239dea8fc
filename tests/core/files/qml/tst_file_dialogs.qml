import QtQuick
import QtQuick.Dialogs
import QtTest
import Zentrik.Files

TestCase {
    id: testCase
    name: "FileDialogs"
    width: 800
    height: 600
    when: windowShown

    QtObject {
        id: reply
        property var answers: []
        function accept(file) { answers.push(["accept", file.toString()]) }
        function reject() { answers.push(["reject"]) }
    }

    Component {
        id: openDialog
        OpenDialog {}
    }

    Component {
        id: saveDialog
        SaveDialog {}
    }

    readonly property var audioExtensions: ["aac", "aif", "aiff", "flac", "m4a", "mp3", "mp4", "ogg", "wav"]

    function init() {
        reply.answers = []
    }

    function test_openDialogShowsTheNineExtensionsAndTakesOneFile() {
        const dialog = createTemporaryObject(openDialog, testCase, {
            reply: reply, fileTypeName: "Audio files", extensions: audioExtensions })
        verify(dialog !== null)
        tryVerify(() => dialog.visible)
        compare(dialog.nameFilters.length, 1)
        compare(dialog.nameFilters[0], "Audio files (*.aac *.aif *.aiff *.flac *.m4a *.mp3 *.mp4 *.ogg *.wav)")
        compare(dialog.fileMode, FileDialog.OpenFile)
        compare(dialog.title, "")
    }

    function test_cancellingRepliesOnce() {
        const dialog = createTemporaryObject(openDialog, testCase, {
            reply: reply, fileTypeName: "Audio files", extensions: audioExtensions })
        dialog.reject()
        compare(reply.answers, [["reject"]])
        verify(!dialog.visible)
    }

    function test_acceptingRepliesTheSelectedFile() {
        // Selected before the dialog opens: once open, the dialog's own view holds the selection.
        const file = Qt.resolvedUrl("tst_file_dialogs.qml")
        const dialog = createTemporaryObject(openDialog, testCase, {
            reply: reply, fileTypeName: "QML", extensions: ["qml"], suggestedFile: file })
        tryVerify(() => dialog.visible)
        dialog.accept()
        compare(reply.answers, [["accept", file.toString()]])
    }

    function test_saveDialogAnswersTheSuggestionWhenAcceptedAsIs() {
        const suggested = Qt.resolvedUrl("Song_2024.mp3")
        const dialog = createTemporaryObject(saveDialog, testCase, {
            reply: reply, title: "Save Export", fileTypeName: "MP3 audio", extensions: ["mp3"],
            suggestedFile: suggested })
        tryVerify(() => dialog.visible)
        dialog.accept()
        compare(reply.answers, [["accept", suggested.toString()]])
    }

    function test_saveDialogChoosesOneMp3FileStartingWithTheSuggestion() {
        const suggested = Qt.resolvedUrl("Song_2024.mp3")  // a new file in a folder that exists
        const dialog = createTemporaryObject(saveDialog, testCase, {
            reply: reply, title: "Save Export", fileTypeName: "MP3 audio", extensions: ["mp3"],
            suggestedFile: suggested })
        tryVerify(() => dialog.visible)
        compare(dialog.selectedFile, suggested)
        compare(dialog.nameFilters.length, 1)
        compare(dialog.nameFilters[0], "MP3 audio (*.mp3)")
        compare(dialog.fileMode, FileDialog.SaveFile)
        compare(dialog.title, "Save Export")
    }

    // The dialog takes its colours from its window's palette (the
    // application gives the window the theme's), its folder path included.
    function test_theDialogFollowsItsWindowsPalette() {
        const palette = testCase.Window.window.palette
        palette.window = "#222230"
        palette.base = "#1a1a22"
        palette.text = "#ffffff"
        const dialog = createTemporaryObject(openDialog, testCase, {
            reply: reply, fileTypeName: "Audio files", extensions: audioExtensions })
        tryVerify(() => dialog.visible)
        const root = testCase.Window.window.contentItem
        let list = null
        tryVerify(() => (list = dialog.itemNamed(root, "fileDialogListView")) !== null)
        compare(list.palette.window, palette.window)
        compare(list.palette.text, palette.text)
        const pathBar = dialog.itemNamed(root, "dialogTitleBarLabel").parent.children[1]
        tryCompare(pathBar.background, "color", palette.base)
        dialog.reject()
    }
}
