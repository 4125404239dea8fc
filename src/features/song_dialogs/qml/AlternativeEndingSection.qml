import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets

// One pass's alternative ending in the loop dialog: its switch and, while it
// is on, its length and its three lists.
ColumnLayout {
    id: section

    property var ending
    property string lengthError

    signal enabledToggled(bool on)
    signal lengthEdited(string text)
    signal addTempoChange()
    signal editTempoChange(string id)
    signal deleteTempoChange(string id)
    signal addSongEvent()
    signal editSongEvent(string id)
    signal deleteSongEvent(string id)
    signal addBeatPattern()
    signal editBeatPattern(string id)
    signal deleteBeatPattern(string id)

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        ColumnLayout {
            spacing: 2
            Text {
                text: "Ending " + section.ending.pass
                textFormat: Text.PlainText
                font: AppTheme.bodyLarge
                color: AppTheme.text
            }
            Text {
                text: "Applies only on pass " + section.ending.pass
                textFormat: Text.PlainText
                font: AppTheme.labelMedium
                color: AppTheme.secondaryText
            }
        }
        Item {
            Layout.fillWidth: true
        }
        ZTToggle {
            objectName: "songLoopAlternativeEndingToggle-" + section.ending.pass
            value: section.ending.enabled
            onChanged: (newValue) => section.enabledToggled(newValue)
        }
    }

    // The ending's length and lists, made only while it is on: a loop with a
    // large repeat count shows many endings, most of them off.
    Loader {
        Layout.fillWidth: true
        active: section.ending.enabled
        visible: active
        sourceComponent: ColumnLayout {
            spacing: 8

            DialogField {
                fieldName: "songLoopAlternativeEndingLength-" + section.ending.pass
                label: "Ending bars"
                numeric: true
                value: section.ending.lengthText
                error: section.lengthError
                onEdited: (text) => section.lengthEdited(text)
            }

            AlternativeEndingList {
                title: "Time events"
                emptyText: "No time events yet"
                entries: section.ending.tempoChanges
                addName: "songLoopAlternativeEndingAddTempoChange-" + section.ending.pass
                entryPrefix: "songLoopAlternativeEndingTempoChangeTile-" + section.ending.pass + "-"
                onAdd: section.addTempoChange()
                onEdit: (id) => section.editTempoChange(id)
                onRemove: (id) => section.deleteTempoChange(id)
            }
            AlternativeEndingList {
                title: "Events"
                emptyText: "No events yet"
                entries: section.ending.songEvents
                addName: "songLoopAlternativeEndingAddSongEvent-" + section.ending.pass
                entryPrefix: "songLoopAlternativeEndingSongEventTile-" + section.ending.pass + "-"
                onAdd: section.addSongEvent()
                onEdit: (id) => section.editSongEvent(id)
                onRemove: (id) => section.deleteSongEvent(id)
            }
            AlternativeEndingList {
                title: "Beat patterns"
                emptyText: "No beat patterns yet"
                entries: section.ending.beatPatterns
                addName: "songLoopAlternativeEndingAddBeatPattern-" + section.ending.pass
                entryPrefix: "songLoopAlternativeEndingBeatPatternTile-" + section.ending.pass + "-"
                onAdd: section.addBeatPattern()
                onEdit: (id) => section.editBeatPattern(id)
                onRemove: (id) => section.deleteBeatPattern(id)
            }
        }
    }
}
