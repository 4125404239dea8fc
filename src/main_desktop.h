#pragma once

class QQuickView;

namespace zt::channel {
class BinaryMessenger;
}

namespace zentrik {

// The desktop entry: logging and the error hooks, then, inside the guarded
// zone, the style, the one provider container, the lifecycle channel's
// handler on the host's messenger and the root component in the host's view.
void runDesktopMain(QQuickView &view, zt::channel::BinaryMessenger &messenger);

}  // namespace zentrik
