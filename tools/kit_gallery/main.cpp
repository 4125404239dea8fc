// The kit gallery: every component of Zentrik.Widgets in its states, one page
// at a time. --grab DIR writes one PNG per page; --page NAME --measure SECONDS
// prints frame and CPU figures for one page.

#include "frame_meter.h"
#include "kit/app_fonts.h"
#include "page_grabber.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace {

// Time for a page's entrances and fade-ins before it is grabbed.
constexpr int settleMs = 1500;

}  // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    zentrik::registerAppFonts();

    zentrik::GalleryCommandLine commandLine;
    const QCommandLineOption measure(QStringLiteral("measure"),
                                     QStringLiteral("Print frame and CPU figures after SECONDS, then quit."),
                                     QStringLiteral("SECONDS"));
    commandLine.parser().addOption(measure);
    commandLine.parser().process(app);

    QQmlApplicationEngine engine;
    auto *window =
        commandLine.load(engine, QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/KitGallery/Gallery.qml")),
                         QStringLiteral("kit"), settleMs);
    if (!window) return 1;
    if (!commandLine.grabs() && commandLine.parser().isSet(measure)) {
        auto *meter = new zentrik::FrameMeter(*window, commandLine.parser().value(measure).toInt(), window);
        QObject::connect(meter, &zentrik::FrameMeter::finished, &app, [] { QCoreApplication::exit(0); });
    }
    return app.exec();
}
