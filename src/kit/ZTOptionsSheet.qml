import QtQuick

// The option list of a ZTDropdownCard: one row per option, the option equal to
// the card's value marked; a row closes the sheet with its option.
ZTSheet {
    id: optionsSheet

    property var options: []
    property var value
    property var labelBuilder: (option) => String(option)

    fill: AppTheme.raisedSurface
    maxHeightFraction: 0.5
    content: Flickable {
        id: list
        implicitHeight: rows.implicitHeight
        contentHeight: rows.implicitHeight
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: rows
            width: list.width
            bottomPadding: 16

            Repeater {
                model: optionsSheet.options

                Column {
                    required property var modelData
                    required property int index
                    width: rows.width

                    Rectangle {
                        visible: index > 0
                        width: parent.width
                        height: 1
                        color: AppTheme.border
                    }
                    ZTPressable {
                        id: row
                        readonly property bool isCurrent: modelData === optionsSheet.value
                        objectName: "option" + index
                        width: parent.width
                        padding: 16
                        pressFeedback: false
                        Accessible.name: optionsSheet.labelBuilder(modelData)
                        Accessible.selectable: true
                        Accessible.selected: isCurrent
                        onActivated: optionsSheet.closeWith(modelData)
                        background: Rectangle {
                            color: row.isHovered ? AppTheme.withOpacity(AppTheme.accent, AppTheme.hoverGlowOpacity)
                                                 : "transparent"
                        }
                        contentItem: Row {
                            spacing: 8
                            Text {
                                width: row.availableWidth - check.width - 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: optionsSheet.labelBuilder(modelData)
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: AppTheme.bodyLarge
                                color: row.isCurrent ? AppTheme.accent : AppTheme.text
                            }
                            ZTIcon {
                                id: check
                                objectName: "optionCheck"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: row.isCurrent
                                name: "check"
                                size: 20
                                color: AppTheme.accent
                            }
                        }
                    }
                }
            }
        }
    }
}
