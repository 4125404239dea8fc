#pragma once

namespace zentrik {

// Loads the bundled fonts (Outfit, JetBrains Mono, Material Icons) from the
// App's resources and makes Outfit the default family of all text. Call once,
// after the QGuiApplication exists and before QML loads. A font that fails to
// load is logged; text then falls back to a system family.
void registerAppFonts();

}  // namespace zentrik
