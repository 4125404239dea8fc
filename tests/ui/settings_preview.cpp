// The settings screen over fakes with every section open, for
// scripts/screenshots: a found update, two output devices and a finished
// export; then an import of a file that is no backup, while it asks for the
// confirmation (the import busy) and once it has failed.
//
//   zentrik_settings_preview FOLDER
//
// Writes FOLDER/settings.png, settings-import-busy.png and
// settings-import-failed.png.

#include "app/app.h"
#include "features/settings/settings_fixture.h"
#include "kit/app_fonts.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>

using namespace zentrik;
using namespace std::chrono_literals;

int main(int argc, char **argv) {
    // Qt Quick reads this when it picks its render loop, so it is set before any window exists.
    // The basic loop renders on the GUI thread, where the timers below run too.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication application(argc, argv);
    // Exit codes: 1 for a wrong argument count or a screen that fails to load, 2 when a picture
    // could not be saved.
    if (argc != 2) return 1;
    const QString folder = QString::fromLocal8Bit(argv[1]);

    testing::SettingsFixture fakes;
    fakes.setDevices({QStringLiteral("3"), QStringLiteral("7")}, {});
    fakes.updateResult = {UpdateCheckResult::Status::updateAvailable,
                          UpdateInfo{QStringLiteral("1.2.0"), QStringLiteral("Faster start."),
                                     QStringLiteral("https://zentrik.app/download")},
                          {}};
    fakes.answerDialogsWith(QStringLiteral("Zentrik-Backup.json"), {});
    zt::providers::Container container(fakes.overrides(AppVariant::desktop));
    // The container is built from the fakes' overrides, so it can be handed back to them only now;
    // the fakes are declared first and outlive it.
    fakes.container = &container;
    fakes.loadMixerVolumes(80, 150, 65, 40);
    App app(container);

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerAppFonts();
    QQuickView view;
    app.attachTo(*view.engine());
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // Given before setSource, so that the root item has these values from its first bindings on.
    view.setInitialProperties({{"ownsPageFrame", true},
                               {"desktop", true},
                               {"metronome", QVariant::fromValue<QObject *>(app.metronome())},
                               {"mixer", QVariant::fromValue<QObject *>(app.audioMixer())}});
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/Settings/SettingsScreen.qml")));
    if (view.status() != QQuickView::Ready) return 1;
    view.resize(1440, 1400);
    view.show();

    // The timers are all set before the event loop starts, so their delays count from nearly the
    // same moment: 200 ms expand and export, 600 ms update check, then pictures at 2000, 2800 and
    // 3600 ms. Moving one step means checking the gaps to its neighbours.
    QTimer::singleShot(200ms, [&] {
        QMetaObject::invokeMethod(view.rootObject(), "expandAll", Q_ARG(QVariant, true));
        container.read(settingsScreenControllerProvider).startExport();
    });
    QTimer::singleShot(600ms, [&] {
        if (auto *about = view.rootObject()->findChild<QObject *>(QStringLiteral("checkForUpdatesButton")))
            QMetaObject::invokeMethod(about, "pressed");
    });
    int result = 0;
    // A failed save is remembered but does not stop the run, so the later pictures are still
    // attempted.
    const auto grab = [&](const char *name) {
        if (!view.grabWindow().save(folder + QStringLiteral("/%1.png").arg(QString::fromLatin1(name))))
            result = 2;
    };
    SettingsScreenController &backups = container.read(settingsScreenControllerProvider);
    // The picture comes first, since the import started here changes the screen. The new dialog
    // answers must be in place before startImport.
    QTimer::singleShot(2000ms, [&] {
        grab("settings");
        fakes.writeFile(QStringLiteral("notes.json"), QStringLiteral("My song notes"));
        fakes.answerDialogsWith({}, QStringLiteral("notes.json"));
        backups.startImport();
    });
    // By now the import is waiting for its confirmation; it is grabbed before the answer, which
    // ends that state.
    QTimer::singleShot(2800ms, [&] {
        grab("settings-import-busy");
        backups.answerImportConfirmation(true);
    });
    QTimer::singleShot(3600ms, [&] {
        grab("settings-import-failed");
        application.quit();
    });
    application.exec();
    return result;
}
