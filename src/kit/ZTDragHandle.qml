import QtQuick

// The handle that heads every bottom sheet of the kit.
Item {
    implicitWidth: 40
    implicitHeight: 4 + 2 * 8

    Rectangle {
        anchors.centerIn: parent
        width: 40
        height: 4
        radius: 2
        color: AppTheme.mutedText
    }
}
