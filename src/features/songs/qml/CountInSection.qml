import QtQuick
import QtQuick.Layouts
import Zentrik.Widgets

// The count-in switch, and its bars field while it is on.
Column {
    id: countIn

    property bool enabledValue: false
    property string barsText
    property string barsError

    signal switched(bool on)
    signal barsEdited(string text)

    spacing: 8

    RowLayout {
        width: countIn.width

        Text {
            Layout.fillWidth: true
            text: "Count-in"
            textFormat: Text.PlainText
            font: AppTheme.titleMedium
            color: AppTheme.text
        }
        ZTToggle {
            objectName: "songEditorCountInToggle"
            value: countIn.enabledValue
            onChanged: (newValue) => countIn.switched(newValue)
        }
    }

    FormTextField {
        visible: countIn.enabledValue
        width: countIn.width
        label: "Count-in bars"
        fieldName: "songEditorCountInBarsField"
        numeric: true
        value: countIn.barsText
        error: countIn.barsError
        onEdited: (text) => countIn.barsEdited(text)
    }
}
