import QtQuick
import Zentrik.Widgets
import Zentrik.LiveScreen

// "LIVE – METRONOME" / "LIVE – SONG" / "LIVE – SETLIST", small, wide letter spacing.
Text {
    property string contextKind

    objectName: "liveContextHeader"
    text: LiveScreenText.contextHeader(contextKind)
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    font: AppTheme.sectionCaption
    color: AppTheme.secondaryText
}
