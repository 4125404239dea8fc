import QtQuick
import Zentrik.Widgets
import Zentrik.Metronome

// Title and muted subtitle on the left, the kit switch on the right.
Item {
    id: row

    property string title
    property string subtitle
    property bool value: false
    // The switch's objectName.
    property string switchName

    signal toggled(bool newValue)

    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight)

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            font: AppTheme.titleMedium
            color: AppTheme.text
            elide: Text.ElideRight
        }
        Text {
            objectName: row.switchName + "-subtitle"
            width: parent.width
            text: row.subtitle
            textFormat: Text.PlainText
            font: AppTheme.bodySmall
            color: AppTheme.mutedText
            wrapMode: Text.WordWrap
        }
    }
    ZTToggle {
        id: toggle
        objectName: row.switchName
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        value: row.value
        Accessible.name: row.title
        onChanged: (newValue) => row.toggled(newValue)
    }
}
