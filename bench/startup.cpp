// Start-up of the real program: the time from starting the process to its
// first frame on screen, and its resident memory once idle. Runs Zentrik
// (next to this program) a few times on the X display it is given, with an
// audio output device (scripts/test provides a JACK dummy server), e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-release/bin/startup [runs]
// Targets: first frame within 1 s, idle memory at most 150 MB.
//
// The resident memory counts every page mapped in, also those of two stand-ins
// that a Mac does not have: the JACK server's shared memory, mapped into every
// JACK client, and Mesa's software OpenGL (llvmpipe with LLVM), whose
// libraries show below and whose JIT code and render buffers are anonymous
// memory that no mapping names. Each run therefore also shows the memory
// without the mapped stand-ins, and the private dirty memory (what the process
// alone has written, a Mac's "memory footprint" comes closest to it).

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

struct Memory {
    double resident = 0;
    double jackShared = 0;
    double softwareGl = 0;
    double privateDirty = 0;
    double withoutStandIns() const { return resident - jackShared - softwareGl; }
};

// A mapping of one of the stand-ins, by its path.
bool isJackShared(const QByteArray &path) {
    return path.startsWith("/dev/shm/jack");
}
bool isSoftwareGl(const QByteArray &path) {
    return path.contains("/libLLVM") || path.contains("/dri/") || path.contains("/libgallium") ||
           path.contains("/libGLX_mesa") || path.contains("/libglapi");
}

// The process's memory in MB, from its mappings.
std::optional<Memory> memoryOf(qint64 pid) {
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly)) return std::nullopt;
    Memory memory;
    QByteArray path;
    bool any = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.isEmpty()) continue;
        // A mapping's header: range, permissions, offset, device, inode and maybe a path.
        if (fields[0].contains('-') && !fields[0].endsWith(':')) {
            path = fields.size() >= 6 ? fields[5] : QByteArray();
            continue;
        }
        if (fields.size() < 2) continue;
        const double megabytes = fields[1].toDouble() / 1024.0;
        if (fields[0] == "Rss:") {
            any = true;
            memory.resident += megabytes;
            if (isJackShared(path)) memory.jackShared += megabytes;
            if (isSoftwareGl(path)) memory.softwareGl += megabytes;
        } else if (fields[0] == "Private_Dirty:") {
            memory.privateDirty += megabytes;
        }
    }
    if (!any) return std::nullopt;
    return memory;
}

struct Run {
    double firstFrameMs;
    Memory idle;
};

// What the program wrote to its error output.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    const QString errors = home.filePath(QStringLiteral("errors.txt"));
    process.setStandardErrorFile(errors);
    process.setStandardOutputFile(QProcess::nullDevice());
    // The first frame is the first change of the screen's middle once the
    // program starts (the splash or the page, whichever comes first).
    const QImage before = middleOfScreen(screen);
    QElapsedTimer elapsed;
    elapsed.start();
    process.start(program, {});
    while (middleOfScreen(screen) == before) {
        if (elapsed.elapsed() > 30000 || process.state() == QProcess::NotRunning) {
            std::fprintf(stderr, "%s", readAll(errors).constData());
            return std::nullopt;
        }
        QThread::usleep(500);
    }
    const double firstFrameMs = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
    // Idle: the splash (3 s at least) has given way to the application, the
    // start-up work is over and nothing is playing.
    QThread::sleep(5);
    const auto memory = memoryOf(process.processId());
    process.terminate();
    process.waitForFinished(5000);
    const QByteArray output = readAll(errors);
    if (output.contains("Audio engine initialization failed.")) {
        std::fprintf(stderr,
                     "%sThe audio did not start, so this would measure the failure screen: give the program "
                     "an output device (scripts/test starts a JACK dummy server).\n",
                     output.constData());
        return std::nullopt;
    }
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

double largest(const std::vector<double> &values) {
    return *std::max_element(values.begin(), values.end());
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
    std::vector<double> resident;
    std::vector<double> withoutStandIns;
    std::vector<double> privateDirty;
    for (int run = 0; run < runs; ++run) {
        const auto measured = measureOnce(program, screen);
        if (!measured) {
            std::fprintf(stderr, "run %d: no first frame, or no memory figure\n", run + 1);
            return 1;
        }
        const Memory &idle = measured->idle;
        std::printf(
            "run %d: first frame %.0f ms, idle resident memory %.1f MB (JACK shared memory %.1f MB, software "
            "OpenGL libraries %.1f MB; without them %.1f MB), private dirty %.1f MB\n",
            run + 1, measured->firstFrameMs, idle.resident, idle.jackShared, idle.softwareGl,
            idle.withoutStandIns(), idle.privateDirty);
        frames.push_back(measured->firstFrameMs);
        resident.push_back(idle.resident);
        withoutStandIns.push_back(idle.withoutStandIns());
        privateDirty.push_back(idle.privateDirty);
    }
    std::printf("first frame: median %.0f ms, max %.0f ms (target <= 1000 ms)\n", median(frames),
                largest(frames));
    std::printf("idle resident memory: median %.1f MB, max %.1f MB (target <= 150 MB)\n", median(resident),
                largest(resident));
    std::printf(
        "  without the mapped stand-ins: median %.1f MB, max %.1f MB; private dirty: median %.1f MB\n",
        median(withoutStandIns), largest(withoutStandIns), median(privateDirty));
    return 0;
}
