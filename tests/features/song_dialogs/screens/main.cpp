// The screenshots of the song editor's dialogs (bin/song_dialogs_screens):
// one PNG per dialog page into the folder given last.

#include "kit/app_fonts.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Time for a dialog's opening and its voices before it is grabbed.
constexpr int settleMs = 800;

}  // namespace

// Pages are handled one at a time: set the page, wait, grab, then go on to the next index from the
// timer, so the event loop can render in between. The exit code is 0 after the last page and 1 if
// loading or writing fails.
int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    // The style has to be set before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    zentrik::registerAppFonts();
    const QString folder = app.arguments().last();
    QDir().mkpath(folder);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(
        QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/SongDialogsScreens/screens/SongDialogsScreens.qml")));
    // A failed load shows only as a missing root object.
    if (engine.rootObjects().isEmpty()) return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    const QStringList pages = window->property("pageNames").toStringList();

    auto next = std::make_shared<std::function<void(int)>>();
    *next = [window, folder, pages, next](int index) {
        if (index >= pages.size()) {
            QCoreApplication::exit(0);
            return;
        }
        window->setProperty("currentPage", pages[index]);
        QTimer::singleShot(settleMs, window, [window, folder, pages, next, index] {
            const QString file =
                QDir(folder).filePath(QStringLiteral("song-dialog-%1.png").arg(pages[index]));
            if (!window->grabWindow().save(file)) {
                std::fprintf(stderr, "Could not write %s\n", qPrintable(file));
                QCoreApplication::exit(1);
                return;
            }
            std::printf("%s\n", qPrintable(file));
            (*next)(index + 1);
        });
    };
    // Starts from within the event loop, since an exit call made before exec has no effect; with
    // an empty page list the program would otherwise not end.
    QTimer::singleShot(0, window, [next] { (*next)(0); });
    return QCoreApplication::exec();
}
