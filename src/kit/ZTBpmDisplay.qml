import QtQuick

// The large tempo number with its caption. pulse() swells it briefly (150 ms
// out, 150 ms back) with a violet glow; a newer pulse restarts from rest and
// only the newest one returns. A new `bpm` shows at once.
Item {
    id: display

    property int bpm
    property string label: "BPM"
    // The pulse clock, 0 to 1, and its values through the ease-out curve.
    property real _pulseClock: 0
    readonly property real _curved: _pulseClock >= 1 ? 1 : 1 - Math.pow(2, -10 * _pulseClock)
    readonly property real scaleValue: 1 + 0.02 * _curved
    readonly property real glowValue: _curved
    readonly property alias _pulseOut: pulseOut
    readonly property alias _pulseBack: pulseBack

    function pulse() {
        pulseBack.stop()
        pulseOut.stop()
        _pulseClock = 0
        pulseOut.start()
    }

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    NumberAnimation {
        id: pulseOut
        target: display
        property: "_pulseClock"
        to: 1
        duration: 150
        // Only a run that completes returns; a restarted one just stops.
        onFinished: if (display.visible) pulseBack.start()
    }
    NumberAnimation {
        id: pulseBack
        target: display
        property: "_pulseClock"
        to: 0
        duration: 150
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 4
        scale: display.scaleValue

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: number.implicitWidth
            implicitHeight: number.implicitHeight

            ZTGlow {
                visible: display.glowValue > 0
                blurRadius: 40
                spreadRadius: -8
                color: AppTheme.withOpacity(AppTheme.accent, 0.4 * display.glowValue)
            }
            Text {
                id: number
                objectName: "bpmNumber"
                text: display.bpm
                font: AppTheme.displayLarge
                color: AppTheme.text
                lineHeight: 1.0
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: display.label
            textFormat: Text.PlainText
            font: AppTheme.sectionCaption
            color: AppTheme.sectionCaptionColor
        }
    }
}
