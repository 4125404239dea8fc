import QtQuick

// One glyph of the icon font, named as the font names it ("play_arrow").
Text {
    property string name
    property int size: 24

    text: name
    color: AppTheme.secondaryText
    font.family: AppTheme.iconFamily
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
