import QtQuick
import Zentrik.Widgets
import Zentrik.Metronome

// "Time & Rhythm": beats per bar, beat unit and subdivision pickers, then the accent grid.
Column {
    id: section

    required property var controller
    required property var settings

    readonly property var beatsPerBarOptions: Array.from({ length: 32 }, (_, i) => i + 1)
    readonly property var beatUnitOptions: [1, 2, 4, 8, 16, 32]
    // Three pickers side by side where their labels fit uncut, else two (and
    // the third below), else one per row.
    readonly property int pickerColumns: KitSupport.columnsThatFit(
        width, Math.max(beatsPerBarPicker.naturalWidth, beatUnitPicker.naturalWidth,
                        subdivisionPicker.naturalWidth), 16, 3)
    readonly property real pickerWidth: (width - 16 * (pickerColumns - 1)) / pickerColumns

    spacing: 16

    Grid {
        width: parent.width
        columns: section.pickerColumns
        spacing: 16

        ZTDropdownCard {
            id: beatsPerBarPicker
            objectName: "beats-per-bar-picker"
            width: section.pickerWidth
            label: "Beats Per Bar"
            value: section.settings.beatsPerBar
            options: section.beatsPerBarOptions
            onChanged: (option) => section.controller.setBeatsPerBar(option)
        }
        ZTDropdownCard {
            id: beatUnitPicker
            objectName: "beat-unit-picker"
            width: section.pickerWidth
            label: "Beat Unit"
            value: section.settings.beatUnit
            options: section.beatUnitOptions
            onChanged: (option) => section.controller.setBeatUnit(option)
        }
        ZTDropdownCard {
            id: subdivisionPicker
            objectName: "subdivision-picker"
            width: section.pickerWidth
            label: "Subdivision"
            value: section.settings.subdivision
            options: MetronomeScreenText.subdivisionNames()
            labelBuilder: (option) => MetronomeScreenText.subdivisionLabel(option)
            onChanged: (option) => section.controller.setSubdivision(option)
        }
    }
    Column {
        width: parent.width
        spacing: 8

        Text {
            text: "Accent Pattern"
            textFormat: Text.PlainText
            font: AppTheme.titleMedium
            color: AppTheme.text
        }
        ZTAccentGrid {
            objectName: "accent-grid"
            width: parent.width
            accents: KitSupport.accentLevelsOf(section.settings.accentPattern)
            onAccentChanged: (index, level) => section.controller.setAccentAt(index, KitSupport.accentLevelName(level))
        }
    }
}
