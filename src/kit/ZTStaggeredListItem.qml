import QtQuick

// A list row's entrance: after `index` × 50 ms it slides up by a tenth of its
// height and fades in over 300 ms, once. Later changes of `index` or of the
// child do not replay it.
Item {
    id: item

    default property alias child: holder.data
    property int index: 0
    // Fixed when the item is first shown.
    readonly property int entranceDelay: _delay
    property int _delay: 0
    property real _progress: 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: item.width
        height: item.height
        y: (1 - item._progress) * item.height / 10
        opacity: item._progress
    }

    Timer {
        id: wait
        onTriggered: entrance.start()
    }
    NumberAnimation {
        id: entrance
        target: item
        property: "_progress"
        from: 0
        to: 1
        duration: 300
        easing.type: Easing.OutCubic
    }
    Component.onCompleted: {
        _delay = index * 50
        wait.interval = _delay
        wait.start()
    }
}
