import QtQuick
import QtQuick.Templates as T

// A modal bottom sheet over the window, at most AppTheme.sheetMaxWidth wide and
// centred on a wider window: drag handle, then `content`. It closes
// with a result (`closeWith`) or is dismissed by a tap outside, Escape or a
// drag down on the handle; `finished` reports which, once.
T.Popup {
    id: sheet

    property Component content
    property color fill: AppTheme.surface
    // Share of the window's height the sheet may take.
    property real maxHeightFraction: 1
    readonly property Item contentItemLoaded: loader.item
    property bool _hasResult: false
    property var _result

    signal finished(bool hasResult, var result)

    function closeWith(result) {
        _result = result
        _hasResult = true
        close()
    }

    objectName: "sheet"
    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    padding: 0
    width: parent ? Math.min(parent.width, AppTheme.sheetMaxWidth) : 0
    height: parent ? Math.min(implicitHeight, parent.height * maxHeightFraction) : 0
    implicitHeight: handle.implicitHeight + loader.implicitHeight
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? parent.height - height : 0
    onClosed: finished(_hasResult, _result)

    T.Overlay.modal: Rectangle { color: "#80000000" }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: AppTheme.decorationDuration }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: AppTheme.decorationDuration }
    }

    background: Item {
        clip: true
        Rectangle {
            width: parent.width
            height: parent.height + AppTheme.sheetRadius
            radius: AppTheme.sheetRadius
            color: sheet.fill
        }
    }

    contentItem: Column {
        id: column

        ZTDragHandle {
            id: handle
            anchors.horizontalCenter: parent.horizontalCenter
            DragHandler {
                id: dragDown
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onActiveChanged: if (!active && translation.y > 48) sheet.close()
            }
        }
        Loader {
            id: loader
            width: parent.width
            height: Math.min(implicitHeight, sheet.height - handle.height)
            sourceComponent: sheet.content
            onLoaded: if (item.hasOwnProperty("sheet")) item.sheet = sheet
        }
    }
}
