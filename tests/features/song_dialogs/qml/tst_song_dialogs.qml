import QtQuick
import QtQuick.Controls
import QtTest
import Zentrik.SongDialogs
import Zentrik.SongDialogsTestBench

Item {
    id: root
    width: 900
    height: 900

    Component {
        id: tempoChangeDialog
        TempoChangeDialog {}
    }
    Component {
        id: songEventDialog
        SongEventDialog {}
    }
    Component {
        id: beatPatternDialog
        BeatPatternDialog {}
    }
    Component {
        id: loopDialog
        LoopDialog {}
    }

    TestCase {
        name: "SongDialogs"
        when: windowShown

        function open(component, properties) {
            const dialog = createTemporaryObject(component, root, properties)
            dialog.open()
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function press(dialog, name) {
            const item = findChild(dialog.contentItem, name)
            verify(item, name)
            mouseClick(item)
        }

        function test_emptyBarIndexKeepsTheDialogOpenWithItsMessage() {
            const controller = DialogTestBench.tempoChange(false)
            const dialog = open(tempoChangeDialog, { tempoChange: controller })
            compare(dialog.title, "Add tempo change")
            press(dialog, "tempoChangeSaveButton")
            verify(dialog.opened)
            const field = findChild(dialog.contentItem, "tempoChangeBarIndexField")
            compare(controller.errors["tempoChangeBarIndexField"], "Bar index must be a number")
            verify(field.hasError)
            verify(findChild(dialog.contentItem, "tempoChangeBpmSlider").visible)
        }

        function test_aValidSaveClosesAndCancelGivesNoResult() {
            const controller = DialogTestBench.tempoChange(true)
            const dialog = open(tempoChangeDialog, { tempoChange: controller })
            compare(dialog.title, "Edit tempo change")
            let accepted = 0
            controller.accepted.connect(() => accepted++)
            press(dialog, "tempoChangeSaveButton")
            tryCompare(dialog, "visible", false)
            compare(accepted, 1)

            const adding = DialogTestBench.tempoChange(false)
            const second = open(tempoChangeDialog, { tempoChange: adding })
            let addedCount = 0
            adding.accepted.connect(() => addedCount++)
            press(second, "tempoChangeCancelButton")
            tryCompare(second, "visible", false)
            compare(addedCount, 0)
        }

        function test_fieldsShownPerCueType() {
            const controller = DialogTestBench.songEvent(false)
            const dialog = open(songEventDialog, { event: controller })
            const shown = (name) => findChild(dialog.contentItem, name).visible
            compare(controller.cueType, 0)
            verify(shown("songEventBarsBeforeField"))
            verify(!shown("songEventVoiceTextField"))
            verify(!shown("songEventCustomFilePickerRow"))

            controller.setCueType(6)
            verify(shown("songEventVoiceTextField"))
            tryVerify(() => shown("songEventVoiceIdentifierField"))
            verify(shown("songEventVoicePreviewRow"))
            verify(!findChild(dialog.contentItem, "songEventVoicePreviewButton").enabled)
            controller.setVoiceText("Go")
            verify(findChild(dialog.contentItem, "songEventVoicePreviewButton").enabled)
            verify(!shown("songEventCustomFilePickerRow"))

            controller.setCueType(7)
            verify(!shown("songEventVoiceTextField"))
            verify(shown("songEventCustomFilePickerRow"))
            verify(shown("songEventCustomFileMissing"))
            verify(!shown("songEventCustomFilePreviewRow"))
            controller.setBarIndexText("1")
            controller.setLabelText("Intro")
            press(dialog, "songEventSaveButton")
            verify(dialog.opened)

            controller.setCueType(5)
            verify(!shown("songEventCustomFilePickerRow"))
            verify(shown("songEventBarsBeforeField"))
        }

        function test_accentChipsCycleAndShowMuteUnselected() {
            const controller = DialogTestBench.beatPattern(false)
            const dialog = open(beatPatternDialog, { pattern: controller })
            const chip = (index) => findChild(dialog.contentItem, "songBeatPatternAccentChip-" + index)
            compare(chip(0).label, "Beat 1: H")
            compare(chip(3).label, "Beat 4: N")
            verify(!chip(4))
            mouseClick(chip(1))
            compare(chip(1).label, "Beat 2: L")
            controller.cycleAccent(1)
            compare(chip(1).label, "Beat 2: M")
            verify(!chip(1).isPrimary)
            controller.cycleAccent(1)
            compare(chip(1).label, "Beat 2: H")
            verify(chip(1).isPrimary)
        }
    
        function test_loopEndingsFollowTheirSwitchesAndOpenTheirSubDialogs() {
            const controller = DialogTestBench.loop(true)
            const dialog = open(loopDialog, { loop: controller })
            compare(dialog.title, "Edit loop")
            const find = (name) => findChild(dialog.contentItem, name)
            tryVerify(() => find("songLoopAlternativeEndingLength-2") !== null)
            compare(find("songLoopAlternativeEndingLength-1"), null, "an ending that is off has no length")
            verify(find("songLoopAlternativeEndingLength-2").visible)
            compare(find("songLoopAlternativeEndingTempoChangeTile-2-t").subtitle, "140 BPM · 4/4")
            compare(find("songLoopAlternativeEndingSongEventTile-2-e").title, "Out · Bar 2")

            mouseClick(find("songLoopAlternativeEndingToggle-1"))
            tryVerify(() => find("songLoopAlternativeEndingLength-1") !== null)
            verify(find("songLoopAlternativeEndingLength-1").visible)

            verify(find("songLoopAlternativeEndingAddTempoChange-2").visible)
            const sub = dialog.openTempoChange(2, "")
            tryCompare(sub, "opened", true)
            compare(sub.title, "Add tempo change")
            compare(sub.tempoChange.bpm, 140)
            sub.tempoChange.setBarIndexText("2")
            sub.save()
            tryCompare(sub, "opened", false)
            tryVerify(() => find("songLoopAlternativeEndingTempoChangeTile-2-t") !== null)
            compare(controller.endings.endingAt(1).tempoChanges.length, 2)
            compare(dialog.openSongEvent(2, "e").title, "Edit song event")
        }

        // Each keystroke changes the loop's state; the ending being typed in
        // keeps its field and the focus.
        function test_typingAnEndingsLengthKeepsEveryKeystroke() {
            const controller = DialogTestBench.loop(true)
            const dialog = open(loopDialog, { loop: controller })
            let field = null
            tryVerify(() => (field = findChild(dialog.contentItem, "songLoopAlternativeEndingLength-2")) !== null)
            field.forceActiveFocus()
            field.selectAll()
            keyClick("1")
            keyClick("2")
            compare(controller.endings.endingAt(1).lengthText, "12")
            verify(field.activeFocus)
            compare(findChild(dialog.contentItem, "songLoopAlternativeEndingLength-2"), field)
        }

        // A loop with all three endings on is taller than the window: the
        // fields scroll inside the dialog, whose buttons stay in it, share
        // their height and baseline, and stand clear of the scrolled fields.
        function test_scrolledFieldsEndClearOfTheButtons() {
            const controller = DialogTestBench.loop(true)
            const dialog = open(loopDialog, { loop: controller })
            controller.setRepeatCountText("2")
            for (const pass of [1, 3])
                controller.setEndingEnabled(pass, true)
            const find = (name) => findChild(dialog.contentItem, name)
            let lastAdd = null
            tryVerify(() => (lastAdd = find("songLoopAlternativeEndingAddBeatPattern-3")) !== null && lastAdd.visible)
            const scroll = find("songLoopScrollView")
            const cancel = find("songLoopCancelButton")
            const save = find("songLoopSaveButton")
            waitForItemPolished(dialog.contentItem)
            tryVerify(() => scroll.scrolls)
            verify(dialog.y >= 0 && dialog.y + dialog.height <= root.height, "the dialog fits the window")

            compare(cancel.height, save.height)
            compare(cancel.mapToItem(dialog.contentItem, 0, 0).y, save.mapToItem(dialog.contentItem, 0, 0).y)
            const buttonsTop = cancel.mapToItem(dialog.contentItem, 0, 0).y
            const scrollBottom = scroll.mapToItem(dialog.contentItem, 0, scroll.height).y
            verify(scrollBottom + 16 <= buttonsTop, "fields end " + (buttonsTop - scrollBottom) + " above the buttons")
            const dialogBottom = dialog.contentItem.mapToItem(dialog.contentItem, 0, dialog.availableHeight).y
            verify(save.mapToItem(dialog.contentItem, 0, save.height).y <= dialogBottom, "the buttons stay inside")

            // Scrolled to its end, the fields end clear of the area's edge.
            scroll.contentY = scroll.contentHeight - scroll.height
            fuzzyCompare(scroll.contentImplicitHeight - scroll.contentY, scroll.height - scroll.endSpace, 0.5)
        }

        // Every record dialog's two buttons share their height.
        function test_cancelAndSaveShareTheirHeight_data() {
            return [{ tag: "tempo change", component: tempoChangeDialog, key: "tempoChange", prefix: "tempoChange",
                      controller: () => DialogTestBench.tempoChange(false) },
                    { tag: "beat pattern", component: beatPatternDialog, key: "pattern", prefix: "songBeatPattern",
                      controller: () => DialogTestBench.beatPattern(false) },
                    { tag: "song event", component: songEventDialog, key: "event", prefix: "songEvent",
                      controller: () => DialogTestBench.songEvent(false) },
                    { tag: "loop", component: loopDialog, key: "loop", prefix: "songLoop",
                      controller: () => DialogTestBench.loop(false) }]
        }
        function test_cancelAndSaveShareTheirHeight(data) {
            const properties = {}
            properties[data.key] = data.controller()
            const dialog = open(data.component, properties)
            const cancel = findChild(dialog.contentItem, data.prefix + "CancelButton")
            const save = findChild(dialog.contentItem, data.prefix + "SaveButton")
            verify(cancel && save, data.prefix)
            compare(cancel.height, save.height)
            compare(cancel.y, save.y)
        }

        // Spoken text pasted with line breaks shows them in its field.
        function test_voiceTextShowsItsLineBreaks() {
            const controller = DialogTestBench.songEvent(true)
            const dialog = open(songEventDialog, { event: controller })
            controller.setVoiceText("coming\nsecond line\nthird")
            const field = findChild(dialog.contentItem, "songEventVoiceTextField")
            compare(field.text, "coming\nsecond line\nthird")
            compare(field.lineCount, 3)
        }
    }
}
