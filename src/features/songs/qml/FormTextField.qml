import QtQuick
import Zentrik.Widgets

// A kit text field bound to a form's text, with the field's error below it.
// Edits go to `edited`; the form's text comes back through `value`.
Column {
    id: field

    property alias label: input.label
    property alias input: input
    property string value
    property string error
    property bool numeric: false
    property string fieldName

    signal edited(string text)

    spacing: 4

    ZTTextField {
        id: input
        objectName: field.fieldName
        width: field.width
        text: field.value
        hasError: field.error !== ""
        keyboardType: field.numeric ? Qt.ImhDigitsOnly : Qt.ImhNone
        onTextEdited: field.edited(text)
    }

    FieldError {
        width: field.width
        error: field.error
    }
}
