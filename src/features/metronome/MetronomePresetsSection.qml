import QtQuick
import Zentrik.Widgets
import Zentrik.Metronome

// "Presets": save the current settings as a preset; the stored presets, each
// applied by a tap and renamed or deleted from its menu.
Column {
    id: section

    // MetronomeScreenController and MetronomePresetList.
    required property var controller
    required property var presetList
    // "" when no preset is applied.
    property string appliedPresetId

    readonly property int status: presetList.status

    spacing: 16

    ZTButton {
        objectName: "save-preset-button"
        width: parent.width
        variant: ZTButtonVariant.Secondary
        label: "Save Current as Preset"
        icon: "save"
        onPressed: nameDialog.show("Save Preset", "Save", "",
                                   (name, done) => section.controller.saveCurrentPreset(name, done))
    }

    Item {
        visible: section.status === MetronomePresetList.Loading
        width: parent.width
        height: 48

        ZTSpinner {
            objectName: "presets-spinner"
            anchors.centerIn: parent
            color: AppTheme.accent
        }
    }
    Text {
        objectName: "presets-message"
        visible: section.status !== MetronomePresetList.Loading && text !== ""
        width: parent.width
        text: section.status === MetronomePresetList.Failed
              ? "Failed to load presets: " + section.presetList.errorText
              : section.presetList.presets.length === 0 ? "No presets saved yet." : ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font: AppTheme.bodyMedium
        color: AppTheme.bodyMediumColor
    }
    Column {
        visible: section.status === MetronomePresetList.Ready
        width: parent.width
        spacing: 8

        Repeater {
            model: section.presetList.presets

            ZTListTile {
                id: tile
                required property var modelData
                required property int index
                objectName: "preset-tile-" + modelData.id
                width: parent.width
                title: modelData.name
                subtitle: modelData.summary
                isSelected: modelData.id === section.appliedPresetId
                onTap: section.controller.applyPreset(modelData)
                trailing: Component {
                    ZTMenuButton {
                        objectName: "preset-menu-button"
                        menuName: "preset-menu"
                        entries: ["Apply", "Rename", "Delete"]
                        entryNames: ["preset-menu-apply", "preset-menu-rename", "preset-menu-delete"]
                        accessibleName: "Preset actions"
                        onChosen: (index) => {
                            if (index === 0)
                                section.controller.applyPreset(tile.modelData)
                            else if (index === 1)
                                nameDialog.show("Rename Preset", "Rename", tile.modelData.name,
                                                (name, done) => section.controller.renamePreset(tile.modelData, name, done))
                            else
                                deleteDialog.show(tile.modelData)
                        }
                    }
                }
            }
        }
    }

    MetronomePresetNameDialog {
        id: nameDialog
    }
    MetronomePresetDeleteDialog {
        id: deleteDialog
        onConfirmed: (presetId, done) => section.controller.deletePreset(presetId, done)
    }
}
