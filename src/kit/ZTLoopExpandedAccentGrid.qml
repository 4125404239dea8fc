import QtQuick

// A read-only overview of a song's accents with every loop written out per
// pass. `bars` is a model with the roles label and accents (C++
// ExpandedBarsModel); only the rows in view are built, so a song of
// thousands of bars shows at once, in a list that scrolls within its height.
// With no bars it shows nothing and takes no space.
Column {
    id: grid

    property var bars: null
    // The rows shown before the list scrolls.
    property int visibleRows: 16
    readonly property int rowHeight: 18

    visible: rows.count > 0
    height: visible ? implicitHeight : 0
    topPadding: 16

    Text {
        text: "EXPANDED VIEW"
        font: AppTheme.sectionCaption
        color: AppTheme.sectionCaptionColor
    }
    Item { width: 1; height: 8 }

    ListView {
        id: rows
        objectName: "expandedBars"
        width: grid.width
        height: Math.min(count, grid.visibleRows) * grid.rowHeight
        model: grid.bars
        clip: true
        interactive: count > grid.visibleRows
        boundsBehavior: Flickable.StopAtBounds

        delegate: Row {
            id: barRow
            required property string label
            required property var accents
            required property int index
            objectName: "expandedBar" + index
            height: grid.rowHeight
            spacing: 8

            Text {
                objectName: "expandedBarLabel"
                width: 80
                anchors.verticalCenter: parent.verticalCenter
                text: barRow.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: AppTheme.textFamily
                font.pixelSize: 12
                font.weight: 500
                font.letterSpacing: 0.5
                color: AppTheme.secondaryText
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Repeater {
                    model: barRow.accents

                    Rectangle {
                        required property int modelData
                        width: 14
                        height: 14
                        radius: 7
                        color: AppTheme.accentColor(modelData)

                        Text {
                            anchors.centerIn: parent
                            text: AppTheme.accentLetter(parent.modelData)
                            font.family: AppTheme.textFamily
                            font.pixelSize: 8
                            font.weight: 700
                            color: AppTheme.text
                        }
                    }
                }
            }
        }
    }
}
