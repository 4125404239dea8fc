import QtQuick

// The box of the kit's text inputs: filled with Surface, corners rounded 8, a
// 1-pixel Border outline, 2 pixels of Accent while focused and 1 of Danger on
// error, and the label that floats above the text once the input has focus or
// content.
Rectangle {
    id: frame

    // The text input it frames.
    required property Item input
    property string label
    property bool hasError: false
    property bool labelFloats: false

    radius: 8
    color: AppTheme.surface
    border.width: !hasError && input.activeFocus ? 2 : 1
    border.color: hasError ? AppTheme.danger : input.activeFocus ? AppTheme.accent : AppTheme.border

    Text {
        objectName: "textFieldLabel"
        visible: frame.label !== ""
        x: 16
        y: frame.labelFloats ? 6 : (Math.min(frame.height, 56) - height) / 2
        text: frame.label
        textFormat: Text.PlainText
        font: frame.labelFloats ? AppTheme.labelMedium : AppTheme.bodyLarge
        color: frame.hasError ? AppTheme.danger : frame.input.activeFocus ? AppTheme.accent : AppTheme.secondaryText
    }
}
