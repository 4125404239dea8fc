import QtQuick

// A controlled slider: a press on the track and every drag movement emit
// `changed` with the value under the pointer (snapped to `divisions` steps
// when given); the thumb moves only when the screen passes the value back.
// The inactive track is Raised surface with an outline in the outline role.
Item {
    id: slider

    property real value
    property real min: 0
    property real max: 1
    property int divisions: 0

    readonly property real position: max > min ? Math.max(0, Math.min(1, (value - min) / (max - min))) : 0
    readonly property bool isPressed: pointer.pressed
    readonly property real thumbRadius: 10

    signal changed(real newValue)

    function valueAt(x) {
        let fraction = Math.max(0, Math.min(1, (x - thumbRadius) / Math.max(1, width - 2 * thumbRadius)))
        if (divisions > 0)
            fraction = Math.round(fraction * divisions) / divisions
        return min + fraction * (max - min)
    }
    function report(x) {
        const newValue = valueAt(x)
        if (newValue !== value)
            changed(newValue)
    }

    implicitWidth: 200
    implicitHeight: 40
    Accessible.role: Accessible.Slider
    Accessible.focusable: true

    Rectangle {
        id: track
        x: slider.thumbRadius
        width: slider.width - 2 * slider.thumbRadius
        height: 4
        radius: 2
        anchors.verticalCenter: parent.verticalCenter
        color: AppTheme.raisedSurface
        // Dialogs are Raised surface too: the outline role keeps the track's
        // whole length in view there, as the switch's off track.
        border.width: 1
        border.color: AppTheme.mutedText

        Rectangle {
            width: slider.position * parent.width
            height: parent.height
            radius: parent.radius
            color: AppTheme.accent
        }
    }
    Rectangle {
        objectName: "sliderOverlay"
        visible: slider.isPressed
        width: 40
        height: 40
        radius: 20
        anchors.centerIn: thumb
        color: AppTheme.glow
    }
    Rectangle {
        id: thumb
        objectName: "sliderThumb"
        width: 2 * slider.thumbRadius
        height: width
        radius: slider.thumbRadius
        x: slider.position * track.width
        anchors.verticalCenter: parent.verticalCenter
        color: AppTheme.accent
    }
    MouseArea {
        id: pointer
        anchors.fill: parent
        preventStealing: true
        cursorShape: Qt.PointingHandCursor
        onPressed: (mouse) => slider.report(mouse.x)
        onPositionChanged: (mouse) => slider.report(mouse.x)
    }
}
