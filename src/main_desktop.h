#pragma once

class QQuickView;

namespace zentrik {

// The desktop entry: sets up logging, then shows App's interface in the host's view.
void runDesktopMain(QQuickView &view);

}  // namespace zentrik
