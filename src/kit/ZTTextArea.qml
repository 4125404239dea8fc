import QtQuick
import QtQuick.Templates as T

// The kit's text field for text that may run over several lines (a spoken
// cue's text): it looks like ZTTextField, wraps long lines and shows the line
// breaks its text holds, growing with them. Return starts a new line. Its text
// is the caller's (`text`); edits are reported by `edited`.
T.TextArea {
    id: area

    property string label
    property string hint
    property bool hasError: false

    readonly property bool labelFloats: activeFocus || text.length > 0

    signal edited(string text)

    implicitWidth: 240
    implicitHeight: Math.max(label !== "" ? 56 : 48, contentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 16
    topPadding: label !== "" ? 26 : 13
    bottomPadding: label !== "" ? 10 : 13
    font: AppTheme.bodyLarge
    color: AppTheme.text
    selectionColor: AppTheme.accent
    selectedTextColor: AppTheme.text
    placeholderText: labelFloats || label === "" ? hint : ""
    placeholderTextColor: AppTheme.mutedText
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    selectByMouse: true
    // Only typing, pasting and other edits of the user are reported, not a new text from the caller.
    onTextChanged: if (activeFocus) edited(text)

    Accessible.name: label !== "" ? label : hint

    background: ZTFieldFrame {
        input: area
        label: area.label
        hasError: area.hasError
        labelFloats: area.labelFloats
    }
}
