import QtQuick
import Zentrik.Widgets
import Zentrik.LiveScreen

// A count-in, pause, cue, manual-wait or end message, centred in the accent colour.
Text {
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    font: AppTheme.headlineLarge
    color: AppTheme.accent
}
