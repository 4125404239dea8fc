pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zentrik.Setlists
import Zentrik.Widgets

// The transition step dialog: the step's type and value and, for an audio
// step, its cue. Fields are checked on "Save"; "Cancel" or a tap outside
// saves nothing.
SetlistDialogFrame {
    id: dialog

    property TransitionStepDialog model: null
    readonly property var form: model ? model.state : null

    heading: model ? model.title : ""
    onClosed: if (model) model.close()

    Connections {
        target: dialog.model
        function onNotice(message) { noticeText.text = message; noticeTimer.restart() }
    }

    component FieldError: Text {
        property string message
        visible: message !== ""
        text: message
        textFormat: Text.PlainText
        font: AppTheme.labelSmall
        color: AppTheme.danger
    }

    contentItem: ZTScrollArea {
        implicitWidth: 440
        implicitHeight: Math.min(contentImplicitHeight, 560)

        Column {
            id: fields
            width: parent.width
            spacing: 12
            visible: dialog.form !== null

            ZTDropdownCard {
                objectName: "stepTypeDropdown"
                width: parent.width
                label: "Step type"
                value: dialog.form ? dialog.form.type : ""
                options: dialog.model ? dialog.model.stepTypes : []
                labelBuilder: option => dialog.model ? dialog.model.stepTypeLabel(option) : ""
                onChanged: option => dialog.model.setType(option)
            }

            Column {
                width: parent.width
                visible: dialog.form !== null && dialog.form.type === "countInBars"
                ZTTextField {
                    objectName: "countInBarsField"
                    width: parent.width
                    label: "Count-in bars"
                    keyboardType: Qt.ImhDigitsOnly
                    text: dialog.form ? dialog.form.countInBars : ""
                    hasError: countInError.visible
                    onTextEdited: dialog.model.setCountInBars(text)
                }
                FieldError { id: countInError; objectName: "countInBarsError"; message: dialog.form ? dialog.form.countInBarsError : "" }
            }

            Row {
                width: parent.width
                spacing: 12
                visible: dialog.form !== null && dialog.form.type === "pauseTimer"
                Column {
                    width: (parent.width - 12) / 2
                    ZTTextField {
                        objectName: "minutesField"
                        width: parent.width
                        label: "Minutes"
                        keyboardType: Qt.ImhDigitsOnly
                        text: dialog.form ? dialog.form.minutes : ""
                        hasError: minutesError.visible
                        onTextEdited: dialog.model.setMinutes(text)
                    }
                    FieldError { id: minutesError; objectName: "minutesError"; message: dialog.form ? dialog.form.minutesError : "" }
                }
                Column {
                    width: (parent.width - 12) / 2
                    ZTTextField {
                        objectName: "secondsField"
                        width: parent.width
                        label: "Seconds"
                        keyboardType: Qt.ImhDigitsOnly
                        text: dialog.form ? dialog.form.seconds : ""
                        hasError: secondsError.visible
                        onTextEdited: dialog.model.setSeconds(text)
                    }
                    FieldError { id: secondsError; objectName: "secondsError"; message: dialog.form ? dialog.form.secondsError : "" }
                }
            }

            Column {
                width: parent.width
                spacing: 12
                visible: dialog.form !== null && dialog.form.type === "audio"

                ZTDropdownCard {
                    objectName: "cueTypeDropdown"
                    width: parent.width
                    label: "Audio cue"
                    value: dialog.form ? dialog.form.cueType : ""
                    options: dialog.model ? dialog.model.cueTypes : []
                    labelBuilder: option => dialog.model ? dialog.model.cueTypeLabel(option) : ""
                    onChanged: option => dialog.model.setCueType(option)
                }

                Column {
                    width: parent.width
                    spacing: 8
                    visible: dialog.form !== null && dialog.form.cueType === "voice"
                    // The spoken text may hold line breaks (pasted lines): it shows them.
                    ZTTextArea {
                        objectName: "voiceTextField"
                        width: parent.width
                        label: "Voice text"
                        text: dialog.form ? dialog.form.voiceText : ""
                        hasError: voiceTextError.visible
                        onEdited: (text) => dialog.model.setVoiceText(text)
                    }
                    FieldError { id: voiceTextError; objectName: "voiceTextError"; message: dialog.form ? dialog.form.voiceTextError : "" }
                    ZTSpinner {
                        width: 20
                        height: 20
                        visible: dialog.form !== null && dialog.form.voicesLoading
                    }
                    FieldError {
                        objectName: "voiceStatus"
                        message: dialog.form && !dialog.form.voicesLoading ? dialog.form.voiceStatus : ""
                    }
                    ZTDropdownCard {
                        objectName: "voiceDropdown"
                        width: parent.width
                        visible: dialog.form !== null && !dialog.form.voicesLoading && dialog.form.voiceStatus === ""
                                 && dialog.form.voices.length > 0
                        label: "Voice"
                        value: dialog.form ? dialog.form.voiceIdentifier : ""
                        options: dialog.form ? dialog.form.voices.map(voice => voice.identifier) : []
                        labelBuilder: identifier => {
                            const voices = dialog.form ? dialog.form.voices : []
                            const found = voices.find(voice => voice.identifier === identifier)
                            return found ? found.label : ""
                        }
                        onChanged: identifier => dialog.model.setVoiceIdentifier(identifier)
                    }
                    Row {
                        spacing: 8
                        ZTIconButton {
                            objectName: "previewVoiceButton"
                            icon: dialog.form && dialog.form.voicePreviewPlaying ? "stop" : "play_arrow"
                            enabled: dialog.form !== null && dialog.form.canPreviewVoice
                            opacity: enabled ? 1 : AppTheme.disabledOpacity
                            accessibleName: dialog.form && dialog.form.voicePreviewPlaying ? "Stop preview" : "Preview voice"
                            onActivated: dialog.model.toggleVoicePreview()
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: dialog.form && dialog.form.voicePreviewPlaying ? "Playing..." : "Preview voice"
                            textFormat: Text.PlainText
                            font: AppTheme.bodySmall
                            color: AppTheme.secondaryText
                        }
                    }
                }

                Column {
                    width: parent.width
                    spacing: 8
                    visible: dialog.form !== null && dialog.form.cueType === "customFile"
                    Item {
                        width: parent.width
                        implicitHeight: pickFile.implicitHeight
                        Text {
                            objectName: "customFileName"
                            anchors { left: parent.left; right: pickFile.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                            readonly property bool hasName: dialog.form !== null && dialog.form.customFileDisplayName !== ""
                            text: hasName ? dialog.form.customFileDisplayName : "No file selected"
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: AppTheme.bodyLarge
                            color: hasName ? AppTheme.text : AppTheme.mutedText
                        }
                        ZTButton {
                            id: pickFile
                            objectName: "pickFileButton"
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            label: "Pick file"
                            icon: "folder"
                            variant: ZTButtonVariant.Secondary
                            onPressed: dialog.model.pickCustomFile()
                        }
                    }
                    Text {
                        objectName: "customFileRequired"
                        visible: dialog.form !== null && dialog.form.customFilePath.trim() === ""
                        text: "A custom audio file is required"
                        textFormat: Text.PlainText
                        font.family: AppTheme.textFamily
                        font.pixelSize: 12
                        color: AppTheme.danger
                    }
                    Row {
                        spacing: 8
                        visible: dialog.form !== null && dialog.form.customFilePath.trim() !== ""
                        ZTIconButton {
                            objectName: "previewFileButton"
                            icon: dialog.form && dialog.form.filePreviewPlaying ? "stop" : "play_arrow"
                            accessibleName: dialog.form && dialog.form.filePreviewPlaying ? "Stop preview" : "Preview file"
                            onActivated: dialog.model.toggleFilePreview()
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: dialog.form && dialog.form.filePreviewPlaying ? "Playing..." : "Preview file"
                            textFormat: Text.PlainText
                            font: AppTheme.bodySmall
                            color: AppTheme.secondaryText
                        }
                    }
                }
            }

            Text {
                id: noticeText
                objectName: "stepDialogNotice"
                visible: noticeTimer.running
                textFormat: Text.PlainText
                font: AppTheme.bodySmall
                color: AppTheme.danger
                Timer { id: noticeTimer; interval: 4000 }
            }
        }
    }

    footer: ZTButtonRow {
        bottomPadding: 24
        rightPadding: 24
        layoutDirection: Qt.RightToLeft
        ZTButton {
            objectName: "stepSaveButton"
            label: "Save"
            onPressed: if (dialog.model && dialog.model.save()) dialog.close()
        }
        ZTButton {
            objectName: "stepCancelButton"
            label: "Cancel"
            variant: ZTButtonVariant.Secondary
            onPressed: dialog.close()
        }
    }
}
