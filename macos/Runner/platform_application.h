#pragma once

// What the platform's application object needs beyond Qt's defaults; called
// once the QGuiApplication exists. On macOS: secure restorable state.
void configurePlatformApplication();
