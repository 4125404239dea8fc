import QtQuick

// Edits one bar's accents: a row per beat with the beat number and a choice of
// H, N, L and M. Choosing another level reports the beat's 0-based position
// and the level (AccentLevel order: high 0 … mute 3); the grid shows it once
// the screen passes the new list.
Column {
    id: grid

    // AccentLevel values, first beat first.
    property var accents: []

    signal accentChanged(int index, int level)

    spacing: 8

    Repeater {
        model: grid.accents

        Row {
            id: accentRow

            required property int modelData
            required property int index
            readonly property int level: modelData

            objectName: "accentRow" + index
            width: grid.width
            spacing: 8

            Text {
                width: 32
                height: 36
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: accentRow.index + 1
                font: AppTheme.numberFont(16, 500)
                color: AppTheme.secondaryText
            }
            Rectangle {
                id: group
                width: accentRow.width - 40
                height: 36
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: AppTheme.border
                clip: true

                Row {
                    anchors.fill: parent
                    anchors.margins: 1

                    Repeater {
                        model: 4

                        ZTPressable {
                            id: segment

                            required property int index
                            readonly property bool isSelected: index === accentRow.level

                            objectName: "segment" + AppTheme.accentLetter(index)
                            width: parent.width / 4
                            height: parent.height
                            pressFeedback: false
                            focusRingRadius: 8
                            onActivated: if (!isSelected) grid.accentChanged(accentRow.index, index)

                            Accessible.name: "Beat " + (accentRow.index + 1) + " " + AppTheme.accentLetter(index)
                            Accessible.checkable: true
                            Accessible.checked: isSelected

                            background: Rectangle {
                                color: segment.isSelected ? AppTheme.accentColor(segment.index) : AppTheme.surface
                                Rectangle {
                                    visible: segment.index > 0
                                    width: 1
                                    height: parent.height
                                    color: AppTheme.border
                                }
                            }
                            contentItem: Text {
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: AppTheme.accentLetter(segment.index)
                                font.family: AppTheme.textFamily
                                font.pixelSize: 13
                                font.weight: 600
                                font.letterSpacing: 0.5
                                color: segment.isSelected ? AppTheme.text : AppTheme.mutedText
                            }
                        }
                    }
                }
            }
        }
    }
}
