import QtQuick
import Zentrik.Widgets

// The export sheet's content: the pre-export view with the estimate, the
// content switches and (for a setlist) the file layout; then the running,
// complete and failed views of the controller's state. Call begin() once the
// source and title are set.
Item {
    id: root

    property var sheet
    // "song" or "setlist", with the record's id; the title heads the sheet
    // and names the file.
    property string sourceKind: "song"
    property string sourceId
    property string title
    // The export controller (App.exportController in the application).
    property var controller
    // The metronome's click sound set, by name.
    property string clickSoundSet: "drumKit"
    // The mixer's volumes, read when the export starts.
    property int metronomeVolumePercent: 80
    property int cueVolumePercent: 80

    readonly property bool isSetlist: sourceKind === "setlist"
    readonly property var exportState: controller.state
    property string layout: "singleFile"
    // Empty until the first estimate arrives.
    property string estimateText: ""
    property bool includeClickTrack: true
    property bool includeLinkedAudio: true
    property bool includeAudioCues: true
    property bool includeCountIn: true
    property string saveFailure: ""

    function begin() {
        // After the opening, so that a result of an earlier export never shows.
        Qt.callLater(() => root.controller.cancelExport())
        estimate()
    }
    function estimate() {
        controller.estimateDuration(sourceKind, sourceId, includeCountIn, root,
                                    (text) => { root.estimateText = text })
    }
    function startExport() {
        saveFailure = ""
        controller.startExport({
            includeClickTrack: includeClickTrack,
            includeLinkedAudio: includeLinkedAudio,
            includeAudioCues: includeAudioCues,
            includeCountIn: includeCountIn,
            clickSoundSet: clickSoundSet,
            metronomeVolumePercent: metronomeVolumePercent,
            cueVolumePercent: cueVolumePercent
        }, layout, sourceKind, sourceId, title)
    }
    // A failed save keeps the exported files and this view: another place
    // can be chosen without exporting again.
    function save() {
        saveFailure = ""
        controller.saveExportedFiles(root, (text) => { root.saveFailure = "Save failed: " + text })
    }

    objectName: "exportSheet"
    implicitHeight: column.implicitHeight + 48

    component Label: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.text
        font: AppTheme.bodyLarge
    }
    component ContentSwitch: Item {
        property alias label: switchLabel.text
        property bool value
        signal changed(bool newValue)
        width: parent.width
        height: 48
        Label { id: switchLabel; anchors.verticalCenter: parent.verticalCenter }
        ZTToggle {
            objectName: parent.objectName + "Toggle"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: parent.value
            Accessible.name: switchLabel.text
            onChanged: (newValue) => parent.changed(newValue)
        }
    }
    component Heading: Row {
        property alias text: headingText.text
        property alias icon: headingIcon.name
        spacing: 8
        ZTIcon { id: headingIcon; visible: name !== ""; color: AppTheme.accent; anchors.verticalCenter: parent.verticalCenter }
        Label { id: headingText; font: AppTheme.headlineMedium; wrapMode: Text.NoWrap; anchors.verticalCenter: parent.verticalCenter }
    }

    Column {
        id: column

        x: 24
        y: 8
        width: parent.width - 48
        spacing: 16

        Column {
            objectName: "exportIdleView"
            visible: root.exportState.kind === "idle"
            width: parent.width
            spacing: 12

            Heading { objectName: "exportSheetHeading"; text: "Export " + root.title }
            Row {
                spacing: 8
                ZTSpinner { visible: root.estimateText === ""; width: 16; height: 16; anchors.verticalCenter: parent.verticalCenter }
                ZTIcon { visible: root.estimateText !== ""; name: "timer"; size: 18; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    objectName: "exportDurationText"
                    text: root.estimateText === "" ? "Estimating duration..." : root.estimateText
                    color: AppTheme.secondaryText
                }
            }
            Label { text: "CONTENT"; font: AppTheme.sectionCaption; color: AppTheme.sectionCaptionColor }
            ContentSwitch {
                objectName: "exportClickTrack"
                label: "Click Track"
                value: root.includeClickTrack
                onChanged: (newValue) => { root.includeClickTrack = newValue }
            }
            ContentSwitch {
                objectName: "exportLinkedAudio"
                label: "Song Audio File"
                value: root.includeLinkedAudio
                onChanged: (newValue) => { root.includeLinkedAudio = newValue }
            }
            ContentSwitch {
                objectName: "exportAudioCues"
                label: "Audio Cues"
                value: root.includeAudioCues
                onChanged: (newValue) => { root.includeAudioCues = newValue }
            }
            ContentSwitch {
                objectName: "exportCountIn"
                label: "Count In"
                value: root.includeCountIn
                onChanged: (newValue) => { root.includeCountIn = newValue; root.estimate() }
            }
            Column {
                visible: root.isSetlist
                width: parent.width
                spacing: 12
                Label { text: "FILE LAYOUT"; font: AppTheme.sectionCaption; color: AppTheme.sectionCaptionColor }
                ZTButtonRow {
                    spacing: 8
                    ZTButton {
                        objectName: "exportLayoutSingleFile"
                        label: "Single File"
                        variant: root.layout === "singleFile" ? ZTButtonVariant.Primary : ZTButtonVariant.Secondary
                        onPressed: root.layout = "singleFile"
                    }
                    ZTButton {
                        objectName: "exportLayoutCutOnManual"
                        label: "Split on Manual"
                        variant: root.layout === "cutOnManual" ? ZTButtonVariant.Primary : ZTButtonVariant.Secondary
                        onPressed: root.layout = "cutOnManual"
                    }
                }
            }
            ZTButton {
                objectName: "exportStartButton"
                label: "Export MP3"
                icon: "download"
                isFullWidth: true
                onPressed: root.startExport()
            }
        }

        Column {
            objectName: "exportRunningView"
            visible: root.exportState.kind === "running"
            width: parent.width
            spacing: 12

            Heading { text: "Exporting..." }
            Rectangle {
                objectName: "exportProgressBar"
                width: parent.width
                height: 8
                radius: 4
                color: AppTheme.raisedSurface
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, root.exportState.progress))
                    height: parent.height
                    radius: parent.radius
                    color: AppTheme.accent
                }
            }
            Label { objectName: "exportProgressText"; text: root.exportState.progressPercent + "%"; color: AppTheme.secondaryText }
            ZTButton {
                objectName: "exportCancelButton"
                label: "Cancel"
                variant: ZTButtonVariant.Secondary
                isFullWidth: true
                onPressed: root.controller.cancelExport()
            }
        }

        Column {
            objectName: "exportCompleteView"
            visible: root.exportState.kind === "complete"
            width: parent.width
            spacing: 12

            Heading { text: "Export Complete"; icon: "check_circle" }
            Repeater {
                model: root.exportState.warnings
                Row {
                    required property string modelData
                    width: parent.width
                    spacing: 8
                    ZTIcon { name: "warning"; size: 18; color: AppTheme.danger }
                    Label { objectName: "exportWarningText"; text: modelData; width: parent.width - 26; color: AppTheme.secondaryText }
                }
            }
            Label {
                objectName: "exportSaveFailedText"
                visible: root.saveFailure !== ""
                text: root.saveFailure
                color: AppTheme.danger
                width: parent.width
            }
            ZTButton {
                objectName: "exportSaveButton"
                label: "Save"
                icon: "save"
                isFullWidth: true
                onPressed: root.save()
            }
        }

        Column {
            objectName: "exportFailedView"
            visible: root.exportState.kind === "failed"
            width: parent.width
            spacing: 12

            Heading { text: "Export Failed"; icon: "error" }
            Label { objectName: "exportFailureText"; text: root.exportState.message; width: parent.width; color: AppTheme.secondaryText }
            ZTButton {
                objectName: "exportTryAgainButton"
                label: "Try Again"
                variant: ZTButtonVariant.Secondary
                isFullWidth: true
                onPressed: root.controller.cancelExport()
            }
        }
    }
}
