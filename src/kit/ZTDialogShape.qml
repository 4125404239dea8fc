import QtQuick

// The background of every kit-styled dialog: Raised surface, corners rounded
// 24, a thin violet outline. Use as a Dialog's `background`.
Rectangle {
    radius: AppTheme.dialogRadius
    color: AppTheme.raisedSurface
    border.width: 1
    border.color: AppTheme.dialogOutline
}
