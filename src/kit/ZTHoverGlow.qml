import QtQuick

// The hover glow of a kit box: Accent at 0.15 with blur radius 12, fading in
// and out with the kit's decoration time.
ZTGlow {
    property bool shown: false

    opacity: shown ? 1 : 0
    visible: opacity > 0
    blurRadius: AppTheme.hoverGlowBlur
    color: AppTheme.withOpacity(AppTheme.accent, AppTheme.hoverGlowOpacity)
    Behavior on opacity { NumberAnimation { duration: AppTheme.decorationDuration } }
}
