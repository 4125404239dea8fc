import QtQuick

// The one +/- stepper of the application: an optional label taking the rest
// of the row, then minus, the value and plus. No limits of its own: the owner
// clamps, passes the new value back and may switch a button off at its limit
// (`canDecrement`, `canIncrement`; a switched-off button is drawn muted).
// The value is a number in the numeric font, or the owner's `valueEditor` (a
// field that edits it), so that the stepper and the field show one value.
Item {
    id: stepper

    property string label
    property int value
    property bool canDecrement: true
    property bool canIncrement: true
    property int iconSize: 24
    property font valueFont: AppTheme.numberFont(24, 600)
    // The value's box: at least this wide.
    property real valueWidth: 32
    property real spacing: 4
    // Shown in place of the number, such as the tempo's text field.
    property Component valueEditor: null
    // Identifiers of the parts, for screens whose tests name them.
    property string decrementName: "stepperDecrement"
    property string incrementName: "stepperIncrement"
    property string valueName: "stepperValue"
    property string decrementAccessibleName: "Decrease " + label
    property string incrementAccessibleName: "Increase " + label

    signal increment()
    signal decrement()

    implicitWidth: (label !== "" ? labelText.implicitWidth + spacing : 0) + controls.implicitWidth
    implicitHeight: Math.max(labelText.implicitHeight, controls.implicitHeight)

    Text {
        id: labelText
        visible: stepper.label !== ""
        anchors.left: parent.left
        anchors.right: controls.left
        anchors.rightMargin: stepper.spacing
        anchors.verticalCenter: parent.verticalCenter
        text: stepper.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: AppTheme.headlineSmall
        color: AppTheme.text
    }

    Row {
        id: controls
        // Without a label the controls fill the stepper from its start.
        anchors.right: stepper.label !== "" ? parent.right : undefined
        anchors.left: stepper.label !== "" ? undefined : parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: stepper.spacing

        ZTIconButton {
            objectName: stepper.decrementName
            anchors.verticalCenter: parent.verticalCenter
            icon: "remove_circle"
            iconSize: stepper.iconSize
            iconColor: enabled ? AppTheme.accent : AppTheme.mutedText
            enabled: stepper.canDecrement
            accessibleName: stepper.decrementAccessibleName
            onActivated: stepper.decrement()
        }
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: stepper.valueEditor !== null ? stepper.valueEditor : number
        }
        ZTIconButton {
            objectName: stepper.incrementName
            anchors.verticalCenter: parent.verticalCenter
            icon: "add_circle"
            iconSize: stepper.iconSize
            iconColor: enabled ? AppTheme.accent : AppTheme.mutedText
            enabled: stepper.canIncrement
            accessibleName: stepper.incrementAccessibleName
            onActivated: stepper.increment()
        }
    }

    Component {
        id: number
        Text {
            objectName: stepper.valueName
            width: Math.max(stepper.valueWidth, implicitWidth)
            horizontalAlignment: Text.AlignHCenter
            text: stepper.value
            textFormat: Text.PlainText
            font: stepper.valueFont
            color: AppTheme.text
        }
    }
}
