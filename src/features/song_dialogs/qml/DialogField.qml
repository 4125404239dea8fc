import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets

// A kit text field of a record dialog with its message of the last Save
// below it. The text is the controller's; edits go to `edited`.
ColumnLayout {
    id: field

    property alias label: input.label
    property string value
    property string error
    property bool numeric: false
    property string fieldName

    signal edited(string text)

    Layout.fillWidth: true
    spacing: 4

    ZTTextField {
        id: input
        objectName: field.fieldName
        Layout.fillWidth: true
        text: field.value
        hasError: field.error !== ""
        keyboardType: field.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        onTextEdited: field.edited(text)
    }

    Text {
        Layout.fillWidth: true
        visible: field.error !== ""
        text: field.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppTheme.labelMedium
        color: AppTheme.danger
        leftPadding: 16
    }
}
