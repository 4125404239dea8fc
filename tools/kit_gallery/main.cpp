// The kit gallery: every component of Zentrik.Widgets in its states, one page
// at a time. --grab DIR writes one PNG per page; --page NAME --measure SECONDS
// prints frame and CPU figures for one page.

#include "core/widgets/app_fonts.h"
#include "frame_meter.h"
#include "page_grabber.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {

// Time for a page's entrances and fade-ins before it is grabbed.
constexpr int settleMs = 1500;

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
        QTimer::singleShot(0, window, [window, folder = parser.value(grab)] {
            zentrik::grabPages(*window, folder, QStringLiteral("kit"), settleMs);
        });
    } else if (parser.isSet(measure)) {
        auto *meter = new zentrik::FrameMeter(*window, parser.value(measure).toInt(), window);
        QObject::connect(meter, &zentrik::FrameMeter::finished, &app, [] { QCoreApplication::exit(0); });
    }
    return app.exec();
}
