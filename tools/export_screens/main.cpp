// The export sheet in each state and the waveform strip: --grab DIR writes one
// PNG per screen; --measure paints the strip of a ten-minute track and prints
// the time per paint.

#include "features/linked_audio/linked_audio_waveform_data.h"
#include "features/linked_audio/linked_audio_waveform_item.h"
#include "kit/app_fonts.h"
#include "page_grabber.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Wait between switching to the waveform page and measuring it, which gives the strip time to be
// laid out.
constexpr int settleMs = 800;

// Ten minutes at 44.1 kHz, mono: a beating envelope.
zentrik::ExportAudioClip tenMinuteClip() {
    // 600 s at 44100 Hz makes 26,460,000 samples, about 106 MB of floats.
    const std::int64_t rate = 44100;
    std::vector<float> samples(static_cast<std::size_t>(600 * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The envelope stays within 0.05 to 0.65 and the last factor within 0.5 to 1.5, so the
        // peak is at most 0.975 and does not clip.
        samples[i] =
            static_cast<float>((0.35 + 0.3 * std::sin(t * 1.7) * std::sin(t * 0.13)) *
                               std::sin(2 * 3.14159265358979 * 110 * t) * (1.0 + 0.5 * std::sin(t * 9)));
    }
    return {std::move(samples), rate, 1};
}

// Paints the loaded strip into an image many times; prints the mean.
void measurePaint(QQuickWindow &window) {
    auto *strip = window.findChild<zentrik::LinkedAudioWaveformItem *>("songLinkedAudioWaveformStrip");
    if (!strip) return;
    // One image is reused and made before the timer starts, so allocating it is not counted.
    QImage image(static_cast<int>(strip->width()), static_cast<int>(strip->height()), QImage::Format_ARGB32);
    const int paints = 200;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < paints; ++i) {
        // The offset moves on by a second per paint, from 0 to 199 s, so that successive paints
        // draw different parts of the track.
        strip->setOffsetMillis(i * 1000);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        strip->paint(&painter);
    }
    // Nanoseconds to milliseconds, then the mean: 400,000,000 ns over 200 paints prints 2.000 ms.
    // Setting the offset and creating the painter are included.
    std::printf("waveform strip paint: %.3f ms per frame (%d paints, %dx%d)\n",
                static_cast<double>(timer.nsecsElapsed()) / 1e6 / paints, paints, image.width(),
                image.height());
}

}  // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    zentrik::registerAppFonts();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption grab(QStringLiteral("grab"), QStringLiteral("Write one PNG per screen to DIR."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption measure(QStringLiteral("measure"), QStringLiteral("Print waveform timings."));
    parser.addOptions({grab, measure});
    // Ends the program itself on --help or an unknown option.
    parser.process(app);

    const auto clip = tenMinuteClip();
    QElapsedTimer computing;
    // Started after the clip is made, so that the time covers the waveform computation alone.
    computing.start();
    const auto waveform = zentrik::LinkedAudioWaveformData::fromClip(clip);
    const double computeMs = static_cast<double>(computing.nsecsElapsed()) / 1e6;

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/ExportScreens/Screens.qml")));
    // A QML file that fails to load shows up here as an empty list of root objects.
    if (engine.rootObjects().isEmpty()) return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) return 1;
    window->setProperty("sampleWaveform", QVariant::fromValue(waveform));

    // Measuring wins when both options are given; with neither, the window simply stays open.
    if (parser.isSet(measure)) {
        std::printf("waveform of a 10-minute track: %.1f ms (%d peaks)\n", computeMs, waveform.peakCount());
        window->setProperty("currentPage", QStringLiteral("waveform"));
        // With the window as context object, the call is dropped if the window is destroyed first.
        QTimer::singleShot(settleMs, window, [window] {
            measurePaint(*window);
            QCoreApplication::exit(0);
        });
    } else if (parser.isSet(grab)) {
        // The zero delay puts the grabbing off until the event loop runs. The folder is captured
        // by value; a page called waveform is saved under the name export-waveform.
        QTimer::singleShot(0, window, [window, folder = parser.value(grab)] {
            QList<zentrik::GrabbedPage> pages;
            for (const QString &page : window->property("pageNames").toStringList()) {
                pages.append({page, QStringLiteral("export-%1").arg(page)});
            }
            zentrik::grabPages(*window, *window, "currentPage", pages, folder);
        });
    }
    return QGuiApplication::exec();
}
