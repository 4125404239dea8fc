import QtQuick

// Label, minus, value and plus in one row. No limits of its own: the owner
// clamps and passes the new value back.
Item {
    id: stepper

    property string label
    property int value

    signal increment()
    signal decrement()

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        width: parent.width
        spacing: 4

        Text {
            width: row.width - minus.width - valueBox.width - plus.width - 3 * row.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: stepper.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppTheme.headlineSmall
            color: AppTheme.text
        }
        ZTIconButton {
            id: minus
            objectName: "stepperDecrement"
            anchors.verticalCenter: parent.verticalCenter
            icon: "remove_circle"
            accessibleName: "Decrease " + stepper.label
            onActivated: stepper.decrement()
        }
        Text {
            id: valueBox
            width: 32
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: stepper.value
            font: AppTheme.numberFont(24, 600)
            color: AppTheme.text
        }
        ZTIconButton {
            id: plus
            objectName: "stepperIncrement"
            anchors.verticalCenter: parent.verticalCenter
            icon: "add_circle"
            accessibleName: "Increase " + stepper.label
            onActivated: stepper.increment()
        }
    }
}
