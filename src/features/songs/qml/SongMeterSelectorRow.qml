import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets

// Beats per bar (1 to 32) and beat unit (1 to 32, powers of two) side by side.
RowLayout {
    id: meter

    property int beatsPerBar: 4
    property int beatUnit: 4
    property string beatsPerBarName: "songEditorBeatsPerBarField"
    property string beatUnitName: "songEditorBeatUnitField"

    signal beatsPerBarChosen(int value)
    signal beatUnitChosen(int value)

    spacing: 16

    ZTDropdownCard {
        objectName: meter.beatsPerBarName
        Layout.fillWidth: true
        label: "Beats Per Bar"
        value: meter.beatsPerBar
        options: Array.from({ length: 32 }, (_, i) => i + 1)
        onChanged: (option) => meter.beatsPerBarChosen(option)
    }
    ZTDropdownCard {
        objectName: meter.beatUnitName
        Layout.fillWidth: true
        label: "Beat Unit"
        value: meter.beatUnit
        options: [1, 2, 4, 8, 16, 32]
        onChanged: (option) => meter.beatUnitChosen(option)
    }
}
