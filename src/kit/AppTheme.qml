pragma Singleton
import QtQuick

// The application's one theme (dark): palette, accent-level colours and
// letters, type scale and the kit's shared measures. Nothing else in the
// application names a colour or a font family.
QtObject {
    // Palette.
    readonly property color accent: "#9B5DFF"
    readonly property color accentLight: "#B98AFF"
    readonly property color glow: "#409B5DFF"
    readonly property color danger: "#F87171"
    // Outcomes that went well (a finished backup, an available update).
    readonly property color success: "#4ADE80"
    readonly property color background: "#0D0D0F"
    readonly property color surface: "#1A1A22"
    readonly property color raisedSurface: "#222230"
    readonly property color border: "#2A2A3A"
    readonly property color mutedText: "#6B6B88"
    readonly property color secondaryText: "#B0B0C8"
    readonly property color text: "#FFFFFF"
    // The colour scheme's background role; pages use `background`.
    readonly property color schemeBackground: "#121212"

    // Accent levels in AccentLevel order: high, normal, low, mute.
    readonly property var accentLevelColors: ["#9B5DFF", "#7A3FD9", "#4A2D7A", "#2A2A3A"]
    readonly property var accentLevelLetters: ["H", "N", "L", "M"]
    readonly property int accentHigh: 0
    readonly property int accentNormal: 1
    readonly property int accentLow: 2
    readonly property int accentMute: 3
    function accentColor(level) { return accentLevelColors[level] }
    function accentLetter(level) { return accentLevelLetters[level] }

    // Families of the bundled fonts (see registerAppFonts).
    readonly property string textFamily: "Outfit"
    readonly property string numberFamily: "JetBrains Mono"
    readonly property string iconFamily: "Material Icons"

    // Type scale. Each role's colour is beside its font.
    readonly property font displayLarge: Qt.font({ family: numberFamily, pixelSize: 96, weight: 700, letterSpacing: -2 })
    readonly property font displayMedium: Qt.font({ family: numberFamily, pixelSize: 64, weight: 700, letterSpacing: -1.5 })
    readonly property font headlineLarge: Qt.font({ family: textFamily, pixelSize: 28, weight: 700 })
    readonly property font headlineMedium: Qt.font({ family: textFamily, pixelSize: 20, weight: 600 })
    readonly property font titleLarge: headlineMedium
    readonly property font headlineSmall: Qt.font({ family: textFamily, pixelSize: 16, weight: 600 })
    readonly property font titleMedium: headlineSmall
    readonly property font bodyLarge: Qt.font({ family: textFamily, pixelSize: 16, weight: 400 })
    readonly property font bodyMedium: bodyLarge
    readonly property color bodyMediumColor: secondaryText
    readonly property font labelMedium: Qt.font({ family: textFamily, pixelSize: 13, weight: 500, letterSpacing: 0.5 })
    readonly property font titleSmall: labelMedium
    readonly property font bodySmall: labelMedium
    readonly property color labelMediumColor: secondaryText
    readonly property font labelLarge: Qt.font({ family: textFamily, pixelSize: 15, weight: 600, letterSpacing: 0.5 })
    readonly property font labelSmall: Qt.font({ family: textFamily, pixelSize: 11, weight: 500 })
    readonly property color labelSmallColor: mutedText
    // Section headers, the "BPM" and "EXPANDED VIEW" captions.
    readonly property font sectionCaption: Qt.font({ family: textFamily, pixelSize: 11, weight: 600, letterSpacing: 2 })
    readonly property color sectionCaptionColor: mutedText
    // Beat numbers and step values (16 to 24, weight 500 or 600).
    function numberFont(pixelSize, weight) {
        return Qt.font({ family: numberFamily, pixelSize: pixelSize, weight: weight })
    }

    // Shared interaction measures.
    readonly property int decorationDuration: 150
    readonly property real pressedScale: 0.96
    readonly property real hoverGlowOpacity: 0.15
    readonly property int hoverGlowBlur: 12
    readonly property int focusRingWidth: 2
    readonly property real disabledOpacity: 0.38

    // The outline of every kit-styled dialog (ZTDialogShape).
    readonly property int dialogRadius: 24
    readonly property color dialogOutline: Qt.rgba(accent.r, accent.g, accent.b, 0x26 / 255)
    readonly property int sheetRadius: 24
    // A bottom sheet's widest; on a wider window it stands centred.
    readonly property int sheetMaxWidth: 640

    function withOpacity(colour, opacity) { return Qt.rgba(colour.r, colour.g, colour.b, opacity) }

    // Gives a palette of Qt's own controls (the file dialogs with their lists,
    // fields and buttons; scroll bars) the theme's colours: dialogs on Raised
    // surface, inputs on Surface, white text, violet selection.
    function fillPalette(palette) {
        palette.window = raisedSurface
        palette.windowText = text
        palette.base = surface
        palette.alternateBase = surface
        palette.text = text
        palette.button = border
        palette.buttonText = text
        palette.brightText = text
        palette.placeholderText = mutedText
        palette.highlight = accent
        palette.highlightedText = text
        palette.link = accentLight
        palette.linkVisited = accentLight
        palette.light = surface
        palette.midlight = border
        palette.mid = mutedText
        palette.dark = secondaryText
        palette.shadow = "#000000"
        palette.toolTipBase = raisedSurface
        palette.toolTipText = text
    }
}
