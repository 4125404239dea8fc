import QtQuick

// Mobile: while dismissible the content follows an upward drag (never below
// its resting place). A release past 0.2 of the height, or a flick faster than
// 300 points per second upward, slides it away and reports `dismissed`;
// anything else, or losing dismissibility while displaced, slides it back.
Item {
    id: wrapper

    default property alias content: body.data
    property bool dismissible: false
    readonly property real offset: -body.y

    signal dismissed()

    function release(velocityY) {
        if (!dismissible) {
            slideBack.start()
        } else if (offset > 0.2 * height || velocityY < -300) {
            slideAway.start()
        } else {
            slideBack.start()
        }
    }

    onDismissibleChanged: if (!dismissible && body.y !== 0) slideBack.start()

    Item {
        id: body
        width: wrapper.width
        height: wrapper.height
    }
    DragHandler {
        id: drag
        target: null
        enabled: wrapper.dismissible
        xAxis.enabled: false
        onTranslationChanged: if (active) body.y = Math.min(0, translation.y)
        onActiveChanged: {
            if (active) {
                slideBack.stop()
            } else {
                wrapper.release(centroid.velocity.y)
            }
        }
    }
    NumberAnimation {
        id: slideAway
        target: body
        property: "y"
        to: -wrapper.height
        duration: 300
        easing.type: Easing.InCubic
        onFinished: wrapper.dismissed()
    }
    NumberAnimation {
        id: slideBack
        target: body
        property: "y"
        to: 0
        duration: 300
        easing.type: Easing.InOutCubic
    }
}
