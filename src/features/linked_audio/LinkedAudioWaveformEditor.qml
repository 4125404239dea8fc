import QtQuick
import Zentrik.Widgets
import Zentrik.LinkedAudio

// The backing track's waveform with the offset under a fixed centre cursor
// (not over an error's text); a horizontal drag moves the offset finely.
// `setOffset(ms)` is the editor's set-offset operation.
Item {
    id: editor

    property var waveform
    property bool hasWaveform: false
    property int offsetMillis: 0
    property bool loading: false
    property string errorText: ""
    property var setOffset: function (millis) {}

    objectName: "songLinkedAudioWaveformEditor"
    implicitHeight: 132
    Accessible.name: "Waveform"

    LinkedAudioWaveformItem {
        id: strip
        objectName: "songLinkedAudioWaveformStrip"
        anchors.fill: parent
        waveform: editor.hasWaveform ? editor.waveform : strip.waveform
        hasWaveform: editor.hasWaveform
        offsetMillis: editor.offsetMillis
        surfaceColor: AppTheme.raisedSurface
        gridColor: Qt.rgba(AppTheme.mutedText.r, AppTheme.mutedText.g, AppTheme.mutedText.b, 0.2)
        peakColor: Qt.rgba(AppTheme.accent.r, AppTheme.accent.g, AppTheme.accent.b, 0.85)
        onOffsetRequested: (millis) => editor.setOffset(millis)
    }

    DragHandler {
        id: drag
        target: null
        yAxis.enabled: false
        enabled: editor.hasWaveform
        property real lastX: 0
        onActiveChanged: {
            if (active) {
                lastX = 0
                strip.beginDrag()
            } else {
                strip.endDrag()
            }
        }
        onTranslationChanged: {
            if (!active) return
            strip.dragBy(translation.x - lastX)
            lastX = translation.x
        }
    }

    ZTSpinner {
        visible: editor.loading
        anchors.centerIn: parent
        width: 24
        height: 24
    }
    Text {
        objectName: "songLinkedAudioWaveformError"
        visible: !editor.loading && editor.errorText !== ""
        anchors.centerIn: parent
        text: editor.errorText
        textFormat: Text.PlainText
        color: AppTheme.secondaryText
        font: AppTheme.bodyMedium
    }

    Rectangle {
        anchors.centerIn: parent
        visible: cursor.visible
        width: 11
        height: 104
        radius: 5
        color: AppTheme.glow
        Accessible.ignored: true
    }
    Rectangle {
        id: cursor
        objectName: "songLinkedAudioWaveformCursor"
        visible: editor.errorText === ""
        anchors.centerIn: parent
        width: 3
        height: 104
        radius: 1.5
        color: AppTheme.text
        Accessible.ignored: true
    }
}
