// The kit gallery: every component of Zentrik.Widgets in its states, one page
// at a time. --grab DIR writes one PNG per page; --page NAME --measure SECONDS
// prints frame and CPU figures for one page.

#include "core/widgets/app_fonts.h"
#include "frame_meter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Time for a page's entrances and fade-ins before it is grabbed.
constexpr int settleMs = 1500;

void grabPages(QQuickWindow &window, const QString &folder) {
    QDir().mkpath(folder);
    const QStringList pages = window.property("pageNames").toStringList();
    auto next = std::make_shared<std::function<void(int)>>();
    *next = [&window, folder, pages, next](int index) {
        if (index >= pages.size()) {
            QCoreApplication::exit(0);
            return;
        }
        window.setProperty("currentPage", pages[index]);
        QTimer::singleShot(settleMs, &window, [&window, folder, pages, next, index] {
            const QString file = QDir(folder).filePath(
                QStringLiteral("kit-%1-%2.png").arg(index + 1, 2, 10, QChar('0')).arg(pages[index]));
            if (!window.grabWindow().save(file)) {
                std::fprintf(stderr, "Could not write %s\n", qPrintable(file));
                QCoreApplication::exit(1);
                return;
            }
            std::printf("%s\n", qPrintable(file));
            (*next)(index + 1);
        });
    };
    (*next)(0);
}

}  // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    zentrik::registerAppFonts();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption grab(QStringLiteral("grab"), QStringLiteral("Write one PNG per page to DIR."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption page(QStringLiteral("page"), QStringLiteral("Show the page NAME."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption measure(QStringLiteral("measure"),
                                     QStringLiteral("Print frame and CPU figures after SECONDS, then quit."),
                                     QStringLiteral("SECONDS"));
    parser.addOptions({grab, page, measure});
    parser.process(app);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/KitGallery/Gallery.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) return 1;

    if (parser.isSet(page)) window->setProperty("currentPage", parser.value(page));
    if (parser.isSet(grab)) {
        QTimer::singleShot(0, window, [window, folder = parser.value(grab)] { grabPages(*window, folder); });
    } else if (parser.isSet(measure)) {
        auto *meter = new zentrik::FrameMeter(*window, parser.value(measure).toInt(), window);
        QObject::connect(meter, &zentrik::FrameMeter::finished, &app, [] { QCoreApplication::exit(0); });
    }
    return app.exec();
}
