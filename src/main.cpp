// App's exported entry point: the host calls it once its window and view exist.

#include "main_desktop.h"

#include <QtGlobal>

class QQuickView;

extern "C" Q_DECL_EXPORT void zentrik_app_main(QQuickView *view) {
    zentrik::runDesktopMain(*view);
}
