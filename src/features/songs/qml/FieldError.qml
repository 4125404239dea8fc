import QtQuick
import Zentrik.Widgets

// The error of a form field under it, shown only when there is one.
Text {
    property string error

    visible: error !== ""
    text: error
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: AppTheme.labelMedium
    color: AppTheme.danger
    leftPadding: 16
}
