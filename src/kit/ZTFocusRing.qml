import QtQuick

// The 2-pixel ring of a control holding keyboard focus.
Rectangle {
    property real inset: 0

    anchors.fill: parent
    anchors.margins: -inset
    color: "transparent"
    border.width: AppTheme.focusRingWidth
    border.color: AppTheme.accentLight
}
