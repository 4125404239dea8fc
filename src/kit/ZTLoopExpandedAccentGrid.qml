import QtQuick

// A read-only overview of a song's accents with every loop written out per
// pass. `bars` comes from C++ (expandedBarsForQml): [{ label, accents }, …].
// With no bars it shows nothing and takes no space.
Column {
    id: grid

    property var bars: []

    visible: bars.length > 0
    height: visible ? implicitHeight : 0
    topPadding: 16

    Text {
        text: "EXPANDED VIEW"
        font: AppTheme.sectionCaption
        color: AppTheme.sectionCaptionColor
    }
    Item { width: 1; height: 8 }

    Repeater {
        model: grid.bars

        Row {
            required property var modelData
            required property int index
            objectName: "expandedBar" + index
            topPadding: 2
            bottomPadding: 2
            spacing: 8

            Text {
                objectName: "expandedBarLabel"
                width: 80
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.label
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
                    model: modelData.accents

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
