import QtQuick
import QtQuick.Controls.Basic

// A scrolling area of a dialog, clipped to its box. When the content is taller
// than the box, a scroll bar shows in the 16 of room to the right of the box
// (the dialog's padding, so that it covers no field), the content fades out
// under a line at each edge that it lies beyond, and it ends with `endSpace`
// of room, so that the last row scrolls fully clear of whatever follows the
// area (the dialog's buttons). Its content (one item, `width: parent.width`)
// is laid out at the area's width.
Item {
    id: area

    property real endSpace: 16
    // The colour behind the area (a dialog's): the content fades into it at
    // each edge it lies beyond.
    property color backdrop: AppTheme.raisedSurface
    default property alias content: column.data
    // The content's own height, without the room at its end.
    readonly property real contentImplicitHeight: column.implicitHeight
    readonly property bool scrolls: flick.contentHeight > height + 0.5
    property alias contentY: flick.contentY
    readonly property alias contentHeight: flick.contentHeight
    readonly property alias atYBeginning: flick.atYBeginning
    readonly property alias atYEnd: flick.atYEnd

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight > area.height + 0.5 ? column.implicitHeight + area.endSpace
                                                                 : column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: bar

        Item {
            id: column
            width: flick.width
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }

    ScrollBar {
        id: bar
        objectName: "scrollAreaBar"
        x: area.width + 4
        y: 0
        height: area.height
        policy: area.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }

    component EdgeFade: Rectangle {
        property bool atTop
        anchors.left: parent.left
        anchors.right: parent.right
        height: 24
        gradient: Gradient {
            GradientStop { position: 0; color: atTop ? area.backdrop : "transparent" }
            GradientStop { position: 1; color: atTop ? "transparent" : area.backdrop }
        }
    }
    EdgeFade {
        atTop: true
        anchors.top: parent.top
        visible: area.scrolls && !flick.atYBeginning
    }
    EdgeFade {
        atTop: false
        anchors.bottom: parent.bottom
        visible: area.scrolls && !flick.atYEnd
    }

    Rectangle {
        objectName: "scrollAreaTopEdge"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: AppTheme.border
        visible: area.scrolls && !flick.atYBeginning
    }
    Rectangle {
        objectName: "scrollAreaBottomEdge"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: AppTheme.border
        visible: area.scrolls && !flick.atYEnd
    }
}
