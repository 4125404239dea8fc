import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets
import Zentrik.SongDialogs

// Adds or edits one song event: bar, label, cue and bars before; the voice
// and file parts show only for their cue type. Voices load as it opens;
// messages of previews and file picking go to `message`.
RecordDialog {
    id: dialog

    required property SongEventDialogController event

    signal message(string text)

    controller: event
    buttonPrefix: "songEvent"
    Component.onCompleted: event.startLoadingVoices()

    Connections {
        target: dialog.event
        function onMessage(text) { dialog.message(text) }
    }

    DialogField {
        fieldName: "songEventBarIndexField"
        label: "Bar index"
        numeric: true
        value: dialog.event.barIndexText
        error: dialog.event.errors["songEventBarIndexField"] || ""
        onEdited: (text) => dialog.event.setBarIndexText(text)
    }

    DialogField {
        fieldName: "songEventLabelField"
        label: "Label"
        value: dialog.event.labelText
        error: dialog.event.errors["songEventLabelField"] || ""
        onEdited: (text) => dialog.event.setLabelText(text)
    }

    ZTDropdownCard {
        objectName: "songEventAudioCueTypeField"
        Layout.fillWidth: true
        label: "Audio cue"
        value: dialog.event.cueType
        options: dialog.event.cueTypeLabels.map((_, index) => index)
        labelBuilder: (option) => dialog.event.cueTypeLabels[option]
        onChanged: (option) => dialog.event.setCueType(option)
    }

    DialogField {
        fieldName: "songEventBarsBeforeField"
        label: "Bars before"
        numeric: true
        value: dialog.event.barsBeforeText
        error: dialog.event.errors["songEventBarsBeforeField"] || ""
        onEdited: (text) => dialog.event.setBarsBeforeText(text)
    }

    // The spoken text may hold line breaks (pasted lines): it shows them.
    ColumnLayout {
        visible: dialog.event.isVoiceCue
        Layout.fillWidth: true
        spacing: 4

        ZTTextArea {
            objectName: "songEventVoiceTextField"
            Layout.fillWidth: true
            label: "Voice text"
            text: dialog.event.voiceText
            hasError: voiceTextError.visible
            onEdited: (text) => dialog.event.setVoiceText(text)
        }
        Text {
            id: voiceTextError
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.event.errors["songEventVoiceTextField"] || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppTheme.labelMedium
            color: AppTheme.danger
            leftPadding: 16
        }
    }

    ZTDropdownCard {
        objectName: "songEventVoiceIdentifierField"
        visible: dialog.event.isVoiceCue && dialog.event.showsVoiceChoice
        Layout.fillWidth: true
        label: "Voice"
        value: dialog.event.voice
        options: dialog.event.voiceLabels.map((_, index) => index)
        labelBuilder: (option) => dialog.event.voiceLabels[option]
        onChanged: (option) => dialog.event.setVoice(option)
    }

    Text {
        objectName: "songEventVoiceError"
        visible: dialog.event.isVoiceCue && dialog.event.voiceError !== ""
        Layout.fillWidth: true
        text: dialog.event.voiceError
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.bodyMedium
        color: AppTheme.danger
    }

    PreviewRow {
        objectName: "songEventVoicePreviewRow"
        visible: dialog.event.isVoiceCue
        buttonName: "songEventVoicePreviewButton"
        caption: "Preview voice"
        playing: dialog.event.previewingVoice
        enabled: dialog.event.canPreviewVoice
        onPlay: dialog.event.previewVoice()
        onStop: dialog.event.stopVoicePreview()
    }

    RowLayout {
        objectName: "songEventCustomFilePickerRow"
        visible: dialog.event.isCustomFileCue
        Layout.fillWidth: true
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: dialog.event.customFileName !== "" ? dialog.event.customFileName : "No file selected"
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font: AppTheme.bodyMedium
            color: dialog.event.customFileName !== "" ? AppTheme.text : AppTheme.mutedText
        }
        ZTButton {
            objectName: "songEventPickCustomFileButton"
            variant: ZTButtonVariant.Secondary
            icon: "folder_open"
            label: "Pick file"
            onPressed: dialog.event.pickCustomFile()
        }
    }

    Text {
        objectName: "songEventCustomFileMissing"
        visible: dialog.event.isCustomFileMissing
        text: "Custom file path must not be empty"
        textFormat: Text.PlainText
        font: AppTheme.labelMedium
        color: AppTheme.danger
    }

    PreviewRow {
        objectName: "songEventCustomFilePreviewRow"
        visible: dialog.event.isCustomFileCue && !dialog.event.isCustomFileMissing
        buttonName: "songEventCustomFilePreviewButton"
        caption: "Preview file"
        playing: dialog.event.previewingFile
        onPlay: dialog.event.previewCustomFile()
        onStop: dialog.event.stopCustomFilePreview()
    }
}
