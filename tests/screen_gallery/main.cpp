// The screen gallery: the metronome screen and the live screen in their main
// states, desktop and mobile, over the real metronome controller with fake
// services and a fake live controller. --grab DIR writes one PNG per page;
// --page NAME shows one page.

#include "core/widgets/app_fonts.h"
#include "page_grabber.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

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
    parser.addOptions({grab, page});
    parser.process(app);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/ScreenGallery/ScreenGallery.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) return 1;

    if (parser.isSet(page)) window->setProperty("currentPage", parser.value(page));
    if (parser.isSet(grab)) {
        QTimer::singleShot(0, window, [window, folder = parser.value(grab)] {
            zentrik::grabPages(*window, folder, QStringLiteral("screens"), 1500);
        });
    }
    return app.exec();
}
