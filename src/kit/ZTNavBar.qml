import QtQuick

// The bottom navigation bar: one item per destination ({icon, label}), the
// selected one in Accent. A tap, Return or Space (also repeated) on an item
// reports its position, also for the selected item.
Rectangle {
    id: bar

    // Plain values: [{ icon: "timer", label: "Metronome" }, …].
    property var destinations: []
    property int selectedIndex: 0

    signal destinationSelected(int index)

    function itemAt(index) { return items.itemAt(index) }

    implicitWidth: 360
    implicitHeight: 64
    color: AppTheme.background

    Rectangle {
        width: parent.width
        height: 1
        color: AppTheme.border
    }

    Row {
        anchors.fill: parent
        anchors.topMargin: 1

        Repeater {
            id: items
            model: bar.destinations

            ZTPressable {
                id: item

                required property var modelData
                required property int index
                readonly property bool isSelected: index === bar.selectedIndex
                readonly property color tint: isSelected ? AppTheme.accent : AppTheme.mutedText

                objectName: "navItem" + index
                width: bar.destinations.length > 0 ? bar.width / bar.destinations.length : 0
                height: bar.height - 1
                pressFeedback: false
                acceptsKeyRepeat: true
                focusRingTarget: iconBox
                focusRingRadius: 6
                focusRingInset: 2
                onActivated: bar.destinationSelected(index)

                Accessible.name: modelData.label
                Accessible.selectable: true
                Accessible.selected: isSelected

                contentItem: Item {
                    Column {
                        anchors.centerIn: parent
                        spacing: 4

                        Item {
                            id: iconBox
                            width: 24
                            height: 24
                            anchors.horizontalCenter: parent.horizontalCenter

                            ZTGlow {
                                visible: item.isSelected
                                blurRadius: 12
                                spreadRadius: -4
                                boxRadius: 12
                            }
                            ZTIcon {
                                name: item.modelData.icon
                                size: 24
                                color: item.tint
                            }
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: item.modelData.label
                            textFormat: Text.PlainText
                            font: AppTheme.labelSmall
                            color: item.tint
                        }
                    }
                }
            }
        }
    }
}
