import QtQuick
import QtTest
import Zentrik.Widgets
import Zentrik.Metronome
import Zentrik.TestSupport
import Zentrik.TestSupport.Metronome

// The metronome screen over the real controller and preset list (fake
// engine, stores and time): tempo card, tap tempo, rhythm pickers, interval
// section with its preview, and the presets section with its dialogs.
TestCase {
    id: testCase
    name: "MetronomeScreen"
    width: 800
    height: 1400
    visible: true
    when: windowShown

    Component {
        id: screenComponent
        MetronomeScreen {
            width: testCase.width
            height: testCase.height
            controller: MetronomeRig.controller
            presetList: MetronomeRig.presetList
        }
    }

    readonly property var controller: MetronomeRig.controller
    readonly property var settings: MetronomeRig.controller.state

    function init() { MetronomeRig.reset() }

    function makeScreen(properties) {
        const screen = createTemporaryObject(screenComponent, testCase, properties ?? {})
        verify(screen)
        waitForRendering(screen)
        return screen
    }
    function child(parent, name) {
        const item = findChild(parent, name)
        verify(item, name)
        return item
    }

    function typeText(text) {
        for (const character of text)
            keyClick(character)
    }

    function test_tempo_buttons_at_the_limits_data() {
        return [
            { tag: "lowest", bpm: 20, minus: false, plus: true },
            { tag: "middle", bpm: 120, minus: true, plus: true },
            { tag: "highest", bpm: 320, minus: true, plus: false },
        ]
    }
    function test_tempo_buttons_at_the_limits(row) {
        const screen = makeScreen()
        controller.setBpm(row.bpm)
        compare(child(screen, "bpm-value").text, String(row.bpm))
        compare(child(screen, "bpm-decrement").enabled, row.minus)
        compare(child(screen, "bpm-increment").enabled, row.plus)
        compare(child(screen, "bpm-decrement").iconColor, row.minus ? AppTheme.accent : AppTheme.mutedText)
    }

    function test_buttons_and_slider_set_whole_tempos() {
        const screen = makeScreen()
        mouseClick(child(screen, "bpm-increment"))
        compare(settings.bpm, 121)
        mouseClick(child(screen, "bpm-decrement"))
        mouseClick(child(screen, "bpm-decrement"))
        compare(settings.bpm, 119)
        child(screen, "bpm-slider").changed(119.6)
        compare(settings.bpm, 120)
        compare(child(screen, "bpm-slider").value, 120)
    }

    function test_tap_tempo() {
        const screen = makeScreen()
        const tap = child(screen, "tap-tempo-button")
        const hint = child(screen, "tap-tempo-hint")
        compare(hint.text, "Tap 4x to detect tempo")
        for (let i = 0; i < 3; ++i) {
            if (i > 0)
                MetronomeRig.advance(500)
            mouseClick(tap)
        }
        compare(hint.text, "1 taps left")
        compare(tap.lastDetected, false)
        compare(settings.bpm, 120)
        MetronomeRig.advance(500)
        mouseClick(tap)
        compare(hint.text, "Tempo detected")
        compare(tap.lastDetected, true)
        compare(settings.bpm, 120)
        // The slider clears the tap progress.
        child(screen, "bpm-slider").changed(90)
        compare(hint.text, "Tap 4x to detect tempo")
        // Keyboard taps count too.
        tap.forceActiveFocus()
        keyClick(Qt.Key_Space)
        compare(hint.text, "3 taps left")
    }

    function test_rhythm_pickers_and_accents() {
        const screen = makeScreen()
        child(screen, "beats-per-bar-picker").changed(6)
        compare(settings.beatsPerBar, 6)
        compare(child(screen, "accent-grid").accents.length, 6)
        child(screen, "beat-unit-picker").changed(8)
        compare(settings.beatUnit, 8)
        const subdivision = child(screen, "subdivision-picker")
        compare(subdivision.valueText, "Off")
        subdivision.changed("two")
        compare(settings.subdivision, "two")
        compare(subdivision.valueText, "+1")
        child(screen, "accent-grid").accentChanged(1, AppTheme.accentMute)
        compare(settings.accentPattern[1], "mute")
    }

    // The three pickers stand side by side where their labels fit, else
    // in two columns (a phone's width): no label is cut.
    function test_rhythm_pickers_fit_their_labels_data() {
        return [{ tag: "desktop", width: 800, columns: 3 }, { tag: "phone", width: 390, columns: 2 }]
    }
    function test_rhythm_pickers_fit_their_labels(row) {
        const screen = makeScreen()
        screen.width = row.width
        const pickers = ["beats-per-bar-picker", "beat-unit-picker", "subdivision-picker"].map(
            name => child(screen, name))
        waitForItemPolished(screen)
        for (const picker of pickers)
            verify(picker.width >= picker.naturalWidth, picker.label + " " + picker.width + " < " + picker.naturalWidth)
        compare(pickers[1].y, pickers[0].y)
        compare(pickers[2].y === pickers[0].y, row.columns === 3)
    }

    function test_sections_start_and_toggle_expanded() {
        const screen = makeScreen()
        verify(child(screen, "beats-per-bar-picker").visible)
        verify(findChild(screen, "interval-mode-switch") === null)
        verify(findChild(screen, "save-preset-button") === null)
        mouseClick(child(screen, "rhythmHeader"))
        verify(!child(screen, "beats-per-bar-picker").visible)
        mouseClick(child(screen, "intervalHeader"))
        verify(child(screen, "interval-mode-switch").visible)
        mouseClick(child(screen, "presetsHeader"))
        verify(child(screen, "save-preset-button").visible)
    }

    function test_live_button_only_on_mobile() {
        const desktop = makeScreen()
        verify(!child(desktop, "metronomeLiveButton").visible)
        const list = child(desktop, "metronomeList")
        const mobile = makeScreen({ isMobile: true })
        verify(child(mobile, "metronomeLiveButton").visible)
        // Bottom margins: 24 on desktop, 100 on mobile.
        compare(child(mobile, "metronomeList").contentHeight - list.contentHeight, 76)
    }

    function openInterval(screen) {
        screen.rhythmExpanded = false
        screen.intervalExpanded = true
        waitForRendering(screen)
    }

    function test_interval_mode_switch() {
        const screen = makeScreen()
        openInterval(screen)
        verify(findChild(screen, "interval-duration-minutes") === null || !findChild(screen, "interval-duration-minutes").visible)
        mouseClick(child(screen, "interval-mode-switch"))
        verify(settings.intervalEnabled)
        compare(child(screen, "interval-duration-minutes").text, "1")
        compare(child(screen, "interval-duration-seconds").text, "00")
        compare(child(screen, "bpm-step-switch-subtitle").text, "Disabled")
        verify(!child(screen, "bpm-step-stepper").visible)
        compare(child(screen, "max-duration-switch-subtitle").text, "Runs until you stop it manually.")
        verify(!child(screen, "max-duration-minutes").visible)

        // Two clicks in quick succession would make a double-click.
        wait(500)
        mouseClick(child(screen, "bpm-step-switch"))
        compare(child(screen, "bpm-step-switch-subtitle").text, "Changes by 5 BPM each interval.")
        verify(child(screen, "bpm-step-stepper").visible)
        mouseClick(findChild(child(screen, "bpm-step-stepper"), "stepperIncrement"))
        compare(settings.bpmStep, 6)

        mouseClick(child(screen, "max-duration-switch"))
        compare(child(screen, "max-duration-switch-subtitle").text, "Stops after the selected total duration.")
        compare(child(screen, "max-duration-minutes").text, "10")
        compare(child(screen, "max-duration-seconds").text, "00")

        mouseClick(child(screen, "interval-mode-switch"))
        verify(!settings.intervalEnabled)
        verify(!child(screen, "interval-duration-minutes").visible)
        verify(!child(screen, "bpm-step-switch").visible)
    }

    function test_duration_fields_data() {
        return [
            { tag: "seconds padded", field: "interval-duration-seconds", typed: "7", shown: "07", seconds: 7 },
            { tag: "seconds clamped", field: "interval-duration-seconds", typed: "75", shown: "59", seconds: 59 },
            { tag: "not a number", field: "interval-duration-seconds", typed: "abc", shown: "00", seconds: 0 },
            { tag: "negative", field: "interval-duration-seconds", typed: "-3", shown: "00", seconds: 0 },
            { tag: "minutes", field: "interval-duration-minutes", typed: "2", shown: "2", minutes: 2 },
        ]
    }
    function test_duration_fields(row) {
        const screen = makeScreen()
        openInterval(screen)
        controller.setIntervalModeEnabled(true)
        controller.setIntervalDurationSeconds(30)
        const field = child(screen, row.field)
        field.forceActiveFocus()
        field.selectAll()
        typeText(row.typed)
        keyClick(Qt.Key_Return)
        compare(field.text, row.shown)
        if (row.seconds !== undefined)
            compare(settings.intervalSeconds, row.seconds)
        if (row.minutes !== undefined)
            compare(settings.intervalMinutes, row.minutes)
    }

    function test_duration_field_commits_on_focus_loss_and_follows_the_controller() {
        const screen = makeScreen()
        openInterval(screen)
        controller.setIntervalModeEnabled(true)
        const seconds = child(screen, "interval-duration-seconds")
        seconds.forceActiveFocus()
        seconds.selectAll()
        typeText("9")
        child(screen, "interval-duration-minutes").forceActiveFocus()
        compare(seconds.text, "09")
        compare(settings.intervalSeconds, 9)
        // 65 s from elsewhere shows 1 and 05.
        controller.setIntervalDurationMinutes(1)
        controller.setIntervalDurationSeconds(5)
        compare(child(screen, "interval-duration-minutes").text, "1")
        compare(seconds.text, "05")
    }

    function previewRows(screen) {
        const rows = []
        for (let i = 0; i < 6; ++i) {
            const row = findChild(screen, "interval-preview-row" + i)
            if (row)
                rows.push(row.title + " | " + row.detail)
        }
        return rows
    }

    function test_interval_preview() {
        const screen = makeScreen()
        openInterval(screen)
        verify(!child(screen, "interval-preview-card").visible)
        controller.setIntervalModeEnabled(true)
        verify(child(screen, "interval-preview-card").visible)
        compare(previewRows(screen), [
            "Interval 1 | After 01:00 • Keep 120 BPM", "Interval 2 | After 02:00 • Keep 120 BPM",
            "Interval 3 | After 03:00 • Keep 120 BPM", "Interval 4 | After 04:00 • Keep 120 BPM",
            "Interval 5 | After 05:00 • Keep 120 BPM"])
        controller.setBpm(310)
        controller.setBpmStepEnabled(true)
        controller.setMaximumDurationEnabled(true)
        controller.setMaximumDurationMinutes(2)
        controller.setMaximumDurationSeconds(30)
        compare(previewRows(screen), [
            "Interval 1 | After 01:00 • Change to 315 BPM", "Interval 2 | After 02:00 • Change to 320 BPM",
            "Stop playback | After 02:30"])
    }

    // --- Presets ---

    function openPresets(screen) {
        screen.presetsExpanded = true
        waitForRendering(screen)
        tryCompare(MetronomeRig.presetList, "status", MetronomePresetList.Ready)
    }
    // The list arrives from the store's watch: wait for the row.
    function tile(screen, id) {
        tryVerify(() => findChild(screen, "preset-tile-" + id) !== null, 5000, "preset-tile-" + id)
        return findChild(screen, "preset-tile-" + id)
    }
    function nameDialog(screen) { return child(screen, "preset-name-dialog") }
    function nameField(screen) { return child(nameDialog(screen).contentItem, "preset-name-field") }
    function chooseFromMenu(screen, id, index) {
        const row = tile(screen, id)
        mouseClick(findChild(row, "preset-menu-button"))
        const menu = child(row, "preset-menu")
        tryCompare(menu, "opened", true)
        mouseClick(menu.itemAt(index))
    }

    function test_no_presets() {
        const screen = makeScreen()
        openPresets(screen)
        compare(child(screen, "presets-message").text, "No presets saved yet.")
        verify(child(screen, "save-preset-button").visible)
    }

    function test_presets_listed_in_order_with_their_summary() {
        MetronomeRig.addPreset("b", "Same", 100, "eight")
        MetronomeRig.addPreset("a", "Same", 90, "one")
        MetronomeRig.addPreset("c", "Alpha", 120, "one")
        const screen = makeScreen()
        openPresets(screen)
        verify(!child(screen, "presets-message").visible)
        compare(tile(screen, "c").subtitle, "120 BPM · 4/4 · 1 pulses")
        compare(tile(screen, "b").subtitle, "100 BPM · 4/4 · 8 pulses")
        tryVerify(() => tile(screen, "c").y < tile(screen, "a").y && tile(screen, "a").y < tile(screen, "b").y)
    }

    function test_save_marks_the_new_preset_applied() {
        const screen = makeScreen()
        openPresets(screen)
        mouseClick(child(screen, "save-preset-button"))
        const dialog = nameDialog(screen)
        tryCompare(dialog, "opened", true)
        compare(child(dialog.contentItem, "preset-name-dialog-title").text, "Save Preset")
        compare(child(dialog.contentItem, "preset-name-confirm").label, "Save")
        compare(nameField(screen).text, "")
        verify(nameField(screen).activeFocus)
        typeText("  Groove ")
        // Enter confirms, as the button does.
        keyClick(Qt.Key_Return)
        tryCompare(dialog, "opened", false)
        compare(MetronomeRig.presetNames(), ["Groove"])
        const id = MetronomeRig.presetIds()[0]
        tryVerify(() => findChild(screen, "preset-tile-" + id) !== null)
        verify(tile(screen, id).isSelected)
    }

    function test_blank_name_keeps_the_dialog_open_with_its_message_data() {
        return [{ tag: "blanks by the button", typed: "   ", byEnter: false },
                { tag: "empty by Enter", typed: "", byEnter: true }]
    }
    function test_blank_name_keeps_the_dialog_open_with_its_message(data) {
        const screen = makeScreen()
        openPresets(screen)
        mouseClick(child(screen, "save-preset-button"))
        const dialog = nameDialog(screen)
        tryCompare(dialog, "opened", true)
        const message = child(dialog.contentItem, "preset-name-error")
        verify(!message.visible)
        typeText(data.typed)
        if (data.byEnter)
            keyClick(Qt.Key_Return)
        else
            mouseClick(child(dialog.contentItem, "preset-name-confirm"))
        wait(50)
        verify(dialog.opened)
        compare(nameField(screen).text, data.typed)
        verify(message.visible)
        compare(message.text, "Preset name must not be empty.")
        verify(nameField(screen).hasError)
        compare(MetronomeRig.presetNames(), [])
        // Typing takes the message away.
        typeText("G")
        verify(!message.visible)
        mouseClick(child(dialog.contentItem, "preset-name-cancel"))
        tryCompare(dialog, "opened", false)
    }

    function test_apply_from_tile_and_menu() {
        MetronomeRig.addPreset("p1", "Slow", 70, "two")
        MetronomeRig.addPreset("p2", "Fast", 180, "one")
        const screen = makeScreen()
        openPresets(screen)
        mouseClick(tile(screen, "p1"))
        compare(settings.bpm, 70)
        compare(settings.subdivision, "two")
        compare(settings.appliedPresetId, "p1")
        verify(tile(screen, "p1").isSelected)
        chooseFromMenu(screen, "p2", 0)
        compare(settings.bpm, 180)
        verify(tile(screen, "p2").isSelected)
        verify(!tile(screen, "p1").isSelected)
    }

    function test_rename_keeps_the_selection() {
        MetronomeRig.addPreset("p1", "Beta", 70, "one")
        MetronomeRig.addPreset("p2", "Gamma", 90, "one")
        const screen = makeScreen()
        openPresets(screen)
        mouseClick(tile(screen, "p1"))
        chooseFromMenu(screen, "p1", 1)
        const dialog = nameDialog(screen)
        tryCompare(dialog, "opened", true)
        compare(child(dialog.contentItem, "preset-name-dialog-title").text, "Rename Preset")
        compare(child(dialog.contentItem, "preset-name-confirm").label, "Rename")
        compare(nameField(screen).text, "Beta")
        nameField(screen).selectAll()
        typeText("Zeta")
        mouseClick(child(dialog.contentItem, "preset-name-confirm"))
        tryCompare(dialog, "opened", false)
        compare(MetronomeRig.presetNames(), ["Gamma", "Zeta"])
        tryVerify(() => findChild(screen, "preset-tile-p1").title === "Zeta")
        tryVerify(() => tile(screen, "p2").y < tile(screen, "p1").y)
        verify(tile(screen, "p1").isSelected)
    }

    function test_delete_data() {
        return [
            { tag: "the applied preset", deleted: "p1", selected: "" },
            { tag: "another preset", deleted: "p2", selected: "p1" },
        ]
    }
    function test_delete(row) {
        MetronomeRig.addPreset("p1", "One", 70, "one")
        MetronomeRig.addPreset("p2", "Two", 90, "one")
        const screen = makeScreen()
        openPresets(screen)
        mouseClick(tile(screen, "p1"))
        chooseFromMenu(screen, row.deleted, 2)
        const dialog = child(screen, "preset-delete-dialog")
        tryCompare(dialog, "opened", true)
        compare(child(dialog.contentItem, "preset-delete-text").text,
                "Delete \"" + (row.deleted === "p1" ? "One" : "Two") + "\"?")
        mouseClick(child(dialog.contentItem, "preset-delete-confirm"))
        tryCompare(dialog, "opened", false)
        tryVerify(() => findChild(screen, "preset-tile-" + row.deleted) === null)
        compare(settings.appliedPresetId, row.selected)
    }
}
