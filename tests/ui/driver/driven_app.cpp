// App for the test host: loads the real App library, runs its entry point in
// the host's window, then serves a test's commands on the local socket named
// by ZENTRIK_DRIVER_SOCKET. The real program carries none of this.

#include "ui/driver/window_driver.h"

#include <QLibrary>
#include <QQuickView>
#include <QtGlobal>

namespace zt::channel {
class BinaryMessenger;
}

extern "C" Q_DECL_EXPORT void zentrik_app_main(QQuickView *view, zt::channel::BinaryMessenger *messenger) {
    using Entry = void (*)(QQuickView *, zt::channel::BinaryMessenger *);
    QLibrary app(QStringLiteral(ZENTRIK_APP_LIBRARY));
    const auto entry = app.load() ? reinterpret_cast<Entry>(app.resolve("zentrik_app_main")) : nullptr;
    if (!entry) qFatal("The test host cannot run App: %s", qPrintable(app.errorString()));
    entry(view, messenger);
    new zentrik::testing::WindowDriver(*view, qEnvironmentVariable("ZENTRIK_DRIVER_SOCKET"));
}
