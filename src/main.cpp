// App's exported entry point: the host calls it once its window, its view and
// the messenger of the lifecycle channel exist.

#include "main_desktop.h"

#include <QtGlobal>

class QQuickView;

namespace zt::channel {
class BinaryMessenger;
}

extern "C" Q_DECL_EXPORT void zentrik_app_main(QQuickView *view, zt::channel::BinaryMessenger *messenger) {
    zentrik::runDesktopMain(*view, *messenger);
}
