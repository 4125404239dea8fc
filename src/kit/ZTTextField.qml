import QtQuick
import QtQuick.Templates as T

// A single-line text field on Surface. Its text is the caller's (`text`); the
// label floats above once the field has focus or content; Return emits
// `submitted`. It checks nothing: `hasError` comes from the screen.
T.TextField {
    id: field

    property string label
    property string hint
    property bool hasError: false
    property bool autofocus: false
    // Qt.ImhNone for plain text, Qt.ImhDigitsOnly for numbers and so on.
    property int keyboardType: Qt.ImhNone

    readonly property bool labelFloats: activeFocus || text.length > 0

    signal submitted(string text)

    implicitWidth: 240
    implicitHeight: label !== "" ? 56 : 48
    leftPadding: 16
    rightPadding: 16
    topPadding: label !== "" ? 24 : 12
    bottomPadding: label !== "" ? 8 : 12
    font: AppTheme.bodyLarge
    color: AppTheme.text
    selectionColor: AppTheme.accent
    selectedTextColor: AppTheme.text
    placeholderText: labelFloats || label === "" ? hint : ""
    placeholderTextColor: AppTheme.mutedText
    verticalAlignment: TextInput.AlignVCenter
    inputMethodHints: keyboardType
    echoMode: TextInput.Normal
    selectByMouse: true
    Component.onCompleted: if (autofocus) forceActiveFocus()
    onAccepted: submitted(text)

    Accessible.name: label !== "" ? label : hint

    background: ZTFieldFrame {
        input: field
        label: field.label
        hasError: field.hasError
        labelFloats: field.labelFloats
    }
}
