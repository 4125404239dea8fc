import QtQuick
import QtQuick.Controls
import Zentrik.Widgets

// The frame of the setlist screens' dialogs: modal, the kit's dialog shape, a
// plain-text heading. A tap outside or Escape dismisses it.
Dialog {
    id: frame

    property string heading

    modal: true
    parent: Overlay.overlay
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 2)
    padding: 24
    topPadding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: ZTDialogShape {}
    header: Text {
        objectName: "dialogHeading"
        text: frame.heading
        textFormat: Text.PlainText
        font: AppTheme.headlineMedium
        color: AppTheme.text
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
    }
}
