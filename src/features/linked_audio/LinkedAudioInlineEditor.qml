import QtQuick
import Zentrik.Widgets
import Zentrik.LinkedAudio

// The inline editor of an attached backing track over its LinkedAudioEditor:
// preview, the waveform with its draggable offset, the offset field with four
// steps, and the live-playback switch.
Column {
    id: inline

    property var editor
    property bool playInLiveMode: true
    property string offsetError: ""
    property string previewFailure: ""

    spacing: 12

    Connections {
        target: inline.editor
        function onPreviewFailed(message) { inline.previewFailure = message }
    }

    component StepButton: ZTButton {
        property int step
        variant: ZTButtonVariant.Secondary
        implicitHeight: 36
        // Narrower than the kit's least button width, so that the row fits a
        // phone's card.
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        leftPadding: 8
        rightPadding: 8
        onPressed: inline.editor.adjustOffset(step)
    }

    Item {
        width: parent.width
        height: preview.height
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Offset"
            textFormat: Text.PlainText
            color: AppTheme.text
            font: AppTheme.titleMedium
        }
        ZTButton {
            id: preview
            objectName: "songLinkedAudioPreviewButton"
            anchors.right: parent.right
            variant: ZTButtonVariant.Secondary
            label: inline.editor && inline.editor.previewing ? "Stop" : "Preview"
            icon: inline.editor && inline.editor.previewing ? "stop" : "play_arrow"
            onPressed: {
                inline.previewFailure = ""
                inline.editor.togglePreviewFromQml()
            }
        }
    }
    Text {
        objectName: "songLinkedAudioPreviewFailure"
        visible: inline.previewFailure !== ""
        width: parent.width
        text: inline.previewFailure
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppTheme.danger
        font: AppTheme.bodyMedium
    }
    LinkedAudioWaveformEditor {
        width: parent.width
        waveform: inline.editor ? inline.editor.waveform : undefined
        hasWaveform: inline.editor ? inline.editor.hasWaveform : false
        offsetMillis: inline.editor ? inline.editor.offsetMillis : 0
        loading: inline.editor ? inline.editor.loading : false
        errorText: inline.editor ? inline.editor.errorText : ""
        setOffset: (millis) => inline.editor.setOffsetMilliseconds(millis)
    }
    Row {
        id: steps
        spacing: 4
        StepButton { id: minus100; objectName: "songLinkedAudioOffsetMinus100Button"; label: "\u2212100"; step: -100 }
        StepButton { id: minus10; objectName: "songLinkedAudioOffsetMinus10Button"; label: "\u221210"; step: -10 }
        ZTTextField {
            objectName: "songLinkedAudioOffsetField"
            width: Math.max(64, inline.width - minus100.width - minus10.width - plus10.width - plus100.width
                                    - 4 * steps.spacing)
            label: "Offset (ms)"
            horizontalAlignment: TextInput.AlignHCenter
            keyboardType: Qt.ImhDigitsOnly
            hasError: inline.offsetError !== ""
            text: inline.editor ? inline.editor.offsetText : ""
            onTextEdited: inline.editor.typeOffset(text)
        }
        StepButton { id: plus10; objectName: "songLinkedAudioOffsetPlus10Button"; label: "+10"; step: 10 }
        StepButton { id: plus100; objectName: "songLinkedAudioOffsetPlus100Button"; label: "+100"; step: 100 }
    }
    Text {
        visible: inline.offsetError !== ""
        text: inline.offsetError
        textFormat: Text.PlainText
        color: AppTheme.danger
        font: AppTheme.labelMedium
    }
    Item {
        width: parent.width
        height: 48
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Play in live mode"
            textFormat: Text.PlainText
            color: AppTheme.text
            font: AppTheme.bodyLarge
        }
        ZTToggle {
            objectName: "songLinkedAudioPlayInLiveModeSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: inline.playInLiveMode
            Accessible.name: "Play in live mode"
            onChanged: (newValue) => inline.editor.setPlayInLiveMode(newValue)
        }
    }
}
