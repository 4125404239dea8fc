import QtQuick
import QtTest
import Zentrik.Export

TestCase {
    id: testCase
    name: "ExportSheet"
    width: 480
    height: 800
    visible: true
    when: windowShown

    function exportState(fields) {
        return Object.assign({ kind: "idle", progress: 0, progressPercent: 0, warnings: [], fileCount: 0,
                               message: "" }, fields)
    }

    Component {
        id: standInComponent
        QtObject {
            property var state: testCase.exportState({})
            property var estimates: []
            property var started: []
            property int cancels: 0
            property int saves: 0
            property string saveFailure: ""
            function cancelExport() { cancels += 1; state = testCase.exportState({}) }
            function startExport(content, layout, kind, id, title) {
                started.push({ content: content, layout: layout, kind: kind, id: id, title: title })
            }
            function saveExportedFiles(receiver, onFailed) {
                saves += 1
                if (saveFailure !== "") onFailed(saveFailure)
            }
            function estimateDuration(kind, id, includeCountIn, receiver, onEstimate) {
                estimates.push({ includeCountIn: includeCountIn, deliver: onEstimate })
            }
        }
    }
    Component {
        id: sheetComponent
        ExportSheetContent { width: 480 }
    }

    function openSheet(kind) {
        const controller = createTemporaryObject(standInComponent, testCase)
        const sheet = createTemporaryObject(sheetComponent, testCase, {
            controller: controller, sourceKind: kind, sourceId: "id-1", title: "Intro: Take 2!" })
        sheet.begin()
        return { controller: controller, sheet: sheet }
    }
    function child(sheet, name) {
        const found = findChild(sheet, name)
        verify(found, name)
        return found
    }

    function test_idleViewEstimatesAndReEstimatesOnCountInOnly() {
        const opened = openSheet("song")
        compare(child(opened.sheet, "exportDurationText").text, "Estimating duration...")
        compare(child(opened.sheet, "exportSheetHeading").text, "Export Intro: Take 2!")
        verify(!child(opened.sheet, "exportLayoutSingleFile").visible)
        compare(opened.controller.estimates.length, 1)
        opened.controller.estimates[0].deliver("Duration: 0m 20s")
        compare(child(opened.sheet, "exportDurationText").text, "Duration: 0m 20s")

        mouseClick(child(opened.sheet, "exportClickTrackToggle"))
        compare(opened.controller.estimates.length, 1)
        mouseClick(child(opened.sheet, "exportCountInToggle"))
        compare(opened.controller.estimates.length, 2)
        compare(opened.controller.estimates[1].includeCountIn, false)
        // The old figure stays until the new one arrives.
        compare(child(opened.sheet, "exportDurationText").text, "Duration: 0m 20s")

        mouseClick(child(opened.sheet, "exportStartButton"))
        compare(opened.controller.started.length, 1)
        const start = opened.controller.started[0]
        compare(start.layout, "singleFile")
        compare(start.kind, "song")
        compare(start.title, "Intro: Take 2!")
        compare(start.content.includeClickTrack, false)
        compare(start.content.includeCountIn, false)
        compare(start.content.includeLinkedAudio, true)
        compare(start.content.clickSoundSet, "drumKit")
    }

    function test_openingResetsTheController() {
        const opened = openSheet("setlist")
        tryCompare(opened.controller, "cancels", 1)
        verify(child(opened.sheet, "exportLayoutSingleFile").visible)
        mouseClick(child(opened.sheet, "exportLayoutCutOnManual"))
        mouseClick(child(opened.sheet, "exportStartButton"))
        compare(opened.controller.started[0].layout, "cutOnManual")
    }

    function test_eachStateShowsItsView_data() {
        return [
            { tag: "running", state: { kind: "running", progress: 0.999, progressPercent: 99 },
              view: "exportRunningView", text: "exportProgressText", expected: "99%" },
            { tag: "complete", state: { kind: "complete", warnings: ["Careful."], fileCount: 1 },
              view: "exportCompleteView", text: "exportWarningText", expected: "Careful." },
            { tag: "failed", state: { kind: "failed", message: "Bad state: Song not found: x" },
              view: "exportFailedView", text: "exportFailureText", expected: "Bad state: Song not found: x" },
        ]
    }
    function test_eachStateShowsItsView(data) {
        const opened = openSheet("song")
        tryCompare(opened.controller, "cancels", 1)
        opened.controller.state = exportState(data.state)
        for (const view of ["exportIdleView", "exportRunningView", "exportCompleteView", "exportFailedView"])
            compare(child(opened.sheet, view).visible, view === data.view, view)
        compare(child(opened.sheet, data.text).text, data.expected)
    }

    function test_buttonsOfTheStates() {
        const opened = openSheet("song")
        tryCompare(opened.controller, "cancels", 1)
        opened.controller.state = exportState({ kind: "running", progress: 0.5, progressPercent: 50 })
        mouseClick(child(opened.sheet, "exportCancelButton"))
        compare(opened.controller.cancels, 2)
        verify(child(opened.sheet, "exportIdleView").visible)

        opened.controller.state = exportState({ kind: "complete", fileCount: 1 })
        opened.controller.saveFailure = "Bad state: Copy failed"
        mouseClick(child(opened.sheet, "exportSaveButton"))
        compare(opened.controller.saves, 1)
        // The exported file stays: Save may be pressed again for another place.
        verify(child(opened.sheet, "exportCompleteView").visible)
        compare(child(opened.sheet, "exportSaveFailedText").text, "Save failed: Bad state: Copy failed")
        compare(opened.controller.cancels, 2)
        opened.controller.saveFailure = ""
        mouseClick(child(opened.sheet, "exportSaveButton"), 10, 10, Qt.LeftButton, Qt.NoModifier, 500)
        compare(opened.controller.saves, 2)
        verify(!child(opened.sheet, "exportSaveFailedText").visible)

        opened.controller.state = exportState({ kind: "failed", message: "x" })
        mouseClick(child(opened.sheet, "exportTryAgainButton"))
        verify(child(opened.sheet, "exportIdleView").visible)
    }
}
