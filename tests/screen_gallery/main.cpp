// The screen gallery: the metronome screen and the live screen in their main
// states, desktop and mobile, over the real metronome controller with fake
// services and a fake live controller. --grab DIR writes one PNG per page;
// --page NAME shows one page.

#include "kit/app_fonts.h"
#include "page_grabber.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    zentrik::registerAppFonts();

    zentrik::GalleryCommandLine commandLine;
    commandLine.parser().process(app);

    QQmlApplicationEngine engine;
    constexpr int settleMs = 1500;
    if (!commandLine.load(engine, QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/ScreenGallery/ScreenGallery.qml")),
                          QStringLiteral("screens"), settleMs))
        return 1;
    return app.exec();
}
