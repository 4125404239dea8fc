pragma ComponentBehavior: Bound
import QtQuick
import Zentrik.Widgets
import Zentrik.Metronome

// "Interval Preview": one line per row, title on the left, detail on the
// right in the muted colour, thin dividers between rows.
ZTCard {
    id: card

    // {title, detail} rows.
    property var rows: []

    objectName: "interval-preview-card"
    isGlass: false

    Column {
        width: parent.width
        spacing: 12

        Text {
            text: "Interval Preview"
            textFormat: Text.PlainText
            font: AppTheme.titleMedium
            color: AppTheme.text
        }
        Column {
            width: parent.width

            Repeater {
                model: card.rows

                Column {
                    id: line
                    required property var modelData
                    required property int index
                    width: parent.width

                    Item {
                        objectName: "interval-preview-row" + line.index
                        width: parent.width
                        height: 40
                        readonly property string title: line.modelData.title
                        readonly property string detail: line.modelData.detail

                        Text {
                            anchors.left: parent.left
                            anchors.right: detailText.left
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: line.modelData.title
                            textFormat: Text.PlainText
                            font: AppTheme.bodyLarge
                            color: AppTheme.text
                            elide: Text.ElideRight
                        }
                        Text {
                            id: detailText
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: line.modelData.detail
                            textFormat: Text.PlainText
                            font: AppTheme.bodySmall
                            color: AppTheme.mutedText
                        }
                    }
                    Rectangle {
                        visible: line.index < card.rows.length - 1
                        width: parent.width
                        height: 1
                        color: AppTheme.border
                    }
                }
            }
        }
    }
}
