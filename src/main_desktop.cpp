#include "main_desktop.h"

#include "async/guarded.h"
#include "core/logging/app_logging.h"
#include "core/widgets/app_fonts.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

namespace zentrik {

void runDesktopMain(QQuickView &view) {
    // Names the per-user folders (application support, cache) of everything App stores.
    QCoreApplication::setOrganizationName(QStringLiteral("Zentrik"));
    QCoreApplication::setApplicationName(QStringLiteral("Zentrik"));
    initializeAppLogging();
    zt::async::guarded([&view] {
        // The native macOS style ignores custom palettes.
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        registerAppFonts();
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/App/core/app/Main.qml")));
    })();
}

}  // namespace zentrik
