// Start-up of the real program: the time from starting the process to its
// first frame on screen, and its resident memory once idle. Runs Zentrik
// (next to this program) a few times on the X display it is given, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-release/bin/startup [runs]
// Targets: first frame within 1 s, idle memory at most 150 MB.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// A few pixels in the middle of the screen, where the window opens centred.
QImage middleOfScreen(QScreen &screen) {
    const QRect middle(screen.geometry().center() - QPoint(2, 2), QSize(4, 4));
    return screen.grabWindow(0, middle.x(), middle.y(), middle.width(), middle.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// VmRSS of the process in MB.
std::optional<double> residentMegabytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:")) continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2) return fields[1].toDouble() / 1024.0;
    }
    return std::nullopt;
}

struct Run {
    double firstFrameMs;
    double idleMegabytes;
};

std::optional<Run> measureOnce(const QString &program, QScreen &screen) {
    // Its own folders: a fresh library, no settings of the user's.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    // The first frame is the first change of the screen's middle once the
    // program starts (the splash or the page, whichever comes first).
    const QImage before = middleOfScreen(screen);
    QElapsedTimer elapsed;
    elapsed.start();
    process.start(program, {});
    while (middleOfScreen(screen) == before) {
        if (elapsed.elapsed() > 30000 || process.state() == QProcess::NotRunning) return std::nullopt;
        QThread::usleep(500);
    }
    const double firstFrameMs = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
    // Idle: the start-up work is over and nothing is playing.
    QThread::sleep(3);
    const auto memory = residentMegabytes(process.processId());
    process.terminate();
    process.waitForFinished(5000);
    if (!memory) return std::nullopt;
    // The window must be gone before the next run looks at the screen.
    QElapsedTimer closing;
    closing.start();
    while (middleOfScreen(screen) != before && closing.elapsed() < 5000) QThread::msleep(10);
    return Run{firstFrameMs, *memory};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char *argv[]) {
    QGuiApplication application(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "startup needs an X display (run it under xvfb-run)\n");
        return 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Zentrik"));
    QScreen &screen = *QGuiApplication::primaryScreen();

    std::vector<double> frames;
    std::vector<double> memory;
    for (int run = 0; run < runs; ++run) {
        const auto measured = measureOnce(program, screen);
        if (!measured) {
            std::fprintf(stderr, "run %d: no first frame, or no memory figure\n", run + 1);
            return 1;
        }
        std::printf("run %d: first frame %.0f ms, idle resident memory %.1f MB\n", run + 1,
                    measured->firstFrameMs, measured->idleMegabytes);
        frames.push_back(measured->firstFrameMs);
        memory.push_back(measured->idleMegabytes);
    }
    std::printf("first frame: median %.0f ms, max %.0f ms (target <= 1000 ms)\n", median(frames),
                *std::max_element(frames.begin(), frames.end()));
    std::printf("idle resident memory: median %.1f MB, max %.1f MB (target <= 150 MB)\n", median(memory),
                *std::max_element(memory.begin(), memory.end()));
    return 0;
}
