#include "main_desktop.h"

#include "app/app.h"
#include "app/app_container.h"
#include "app/app_root_providers.h"
#include "app/audio_startup.h"
#include "app/lifecycle_handler.h"
#include "app/zentrik_app.h"
#include "core/errors.h"
#include "core/logging/app_logging.h"
#include "core/logging/platform_error_hook.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "features/metronome/metronome_providers.h"
#include "features/updates/desktop_url_opener.h"
#include "kit/app_fonts.h"

#include "async/guarded.h"
#include "log/logger.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

namespace zentrik {

namespace {

// What QML reports while it builds, binds or paints: printed the way Qt
// prints it, then logged.
void logQmlErrors(QQmlEngine &engine) {
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                     zt::async::guarded([](const QList<QQmlError> &errors) {
                         static const zt::log::Logger logger("QmlEngine");
                         for (const QQmlError &error : errors) {
                             qWarning().noquote() << error.toString();
                             logger.severe(error.toString().toStdString());
                         }
                     }));
}

// The root's logic over the container's services; lives as long as the process.
ZentrikApp *createRoot(zt::providers::Container &container) {
    static DesktopUrlOpener urlOpener;
    auto *root = new ZentrikApp({
        .engine = container.read(audioEngineProvider),
        .session = container.read(audioPlaybackSessionProvider),
        .foregroundService = container.read(foregroundPlaybackServiceProvider),
        .startAudio =
            [&container] {
                return runAudioStartup(
                    container.read(audioEngineProvider), container.read(audioMixerControllerProvider),
                    [&container] {
                        return container.read(metronomeScreenControllerProvider).loadPersistedSettings();
                    });
            },
        .onExternalStop =
            [&container] {
                auto &counter = container.read(externalAudioStopCounterProvider);
                counter.set(counter.value() + 1);
            },
        .checkForUpdate = checkConfiguredManifest,
        .urlOpener = urlOpener,
        .timers = container.read(timerFactoryProvider),
        .desktop = isDesktop(container.read(appVariantProvider)),
    });
    QJSEngine::setObjectOwnership(root, QJSEngine::CppOwnership);
    root->start();
    return root;
}

}  // namespace

void runDesktopMain(QQuickView &view, zt::channel::BinaryMessenger &messenger) {
    // Names the per-user folders (application support, cache) of everything App stores.
    QCoreApplication::setOrganizationName(QStringLiteral("Zentrik"));
    QCoreApplication::setApplicationName(QStringLiteral("Zentrik"));
    initializeAppLogging();
    installPlatformErrorHook();
    zt::async::guarded([&view, &messenger] {
        // The native macOS style ignores custom palettes.
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        registerAppFonts();
        // Owned by the entry, not by the interface: taking the view down
        // disposes nothing. None is ever destroyed; statics keep them
        // reachable so that leak checks at exit do not report them.
        static zt::providers::Container &container = createAppContainer();
        installLifecycleHandler(messenger, container);
        static App *const app = new App(container);
        QQmlEngine &engine = *view.engine();
        app->attachTo(engine);
        logQmlErrors(engine);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        static ZentrikApp *const root = createRoot(container);
        view.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(root)},
                                   {QStringLiteral("mobile"), !app->isDesktop()}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/App/Main.qml")));
    })();
}

}  // namespace zentrik
