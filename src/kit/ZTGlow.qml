import QtQuick
import Qt5Compat.GraphicalEffects

// A soft glow around a rounded box: fills its parent, grown by `spreadRadius`
// (negative shrinks it) and blurred by `blurRadius`, as box shadows are.
RectangularGlow {
    property real blurRadius: 12
    property real spreadRadius: 0
    property real boxRadius: 0

    anchors.fill: parent
    anchors.margins: -spreadRadius
    glowRadius: blurRadius / 2
    spread: 0
    cornerRadius: Math.max(0, boxRadius + spreadRadius) + glowRadius
    color: AppTheme.glow
}
