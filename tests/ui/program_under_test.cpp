/*
 * Runs a program as a child process and observes it from outside, finding its window by title and
 * process id and grabbing the whole screen for the pixel functions at the end to measure. start()
 * must come first, because the window calls need the process id and the polling waits give up when
 * no process runs. closeWindow() hands back a running timer, from which a caller can tell how long
 * the exit took once waitForExit() returns.
 */
#include "ui/program_under_test.h"

#include "ui/x_windows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdlib>

namespace zentrik::testing {

ProgramUnderTest::ProgramUnderTest(QString program) : _program(std::move(program)) {
    _process.setProcessChannelMode(QProcess::MergedChannels);
}

ProgramUnderTest::~ProgramUnderTest() {
    if (_process.state() != QProcess::NotRunning) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}

bool ProgramUnderTest::start() {
    _process.start(_program, {});
    return _process.waitForStarted(10000);
}

// Const for callers although it moves pending output into _output. The cast is valid only while
// the object itself is not declared const.
QString ProgramUnderTest::output() const {
    // Everything so far: reading drains the process's buffer.
    auto &self = const_cast<ProgramUnderTest &>(*this);
    self._output += QString::fromLocal8Bit(self._process.readAll());
    return _output;
}

bool ProgramUnderTest::waitForWindow(std::chrono::milliseconds timeout) {
    QElapsedTimer elapsed;
    elapsed.start();
    // Matching the process id as well keeps another program's window of the same title from
    // counting.
    while (!findMappedWindow(QByteArrayLiteral("Zentrik"), _process.processId())) {
        if (elapsed.elapsed() > timeout.count() || _process.state() == QProcess::NotRunning) return false;
        QThread::msleep(50);
    }
    return true;
}

bool ProgramUnderTest::closeWindow(QElapsedTimer &requested) {
    const QByteArray title = QByteArrayLiteral("Zentrik");
    // Up to 20 requests with 250 ms of watching after each, so about 5 s before giving up.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Started before the request so that its own duration counts, and copied to `requested`
        // only once it was sent. An attempt that finds no window thus leaves the time of the
        // previous request.
        QElapsedTimer sent;
        sent.start();
        // No window to ask: gone since the last request (a close that took
        // longer than the wait below, as on a loaded machine), or no display.
        if (!requestClose(title, _process.processId()))
            return attempt > 0 && !findMappedWindow(title, _process.processId());
        requested = sent;
        while (requested.elapsed() < 250) {
            if (!findMappedWindow(title, _process.processId())) return true;
            QThread::msleep(10);
        }
    }
    return false;
}

bool ProgramUnderTest::waitForExit(std::chrono::milliseconds timeout) {
    return _process.waitForFinished(static_cast<int>(timeout.count()));
}

QImage ProgramUnderTest::waitForScreen(const std::function<bool(const QImage &)> &ready,
                                       std::chrono::milliseconds timeout) {
    QElapsedTimer elapsed;
    elapsed.start();
    QImage shot;
    while (true) {
        QCoreApplication::processEvents();
        // Window 0 is the whole screen. The conversion gives 32-bit pixels, which the functions
        // below rely on when they read a row as QRgb.
        shot =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        // The last picture is returned on a timeout too, so the caller has to check it again. It
        // is judged before the process state, so a program that has just ended still gets its
        // final picture tested.
        if (ready(shot) || elapsed.elapsed() > timeout.count()) return shot;
        if (_process.state() == QProcess::NotRunning) return shot;
        QThread::msleep(200);
    }
}

QRect boundsOfColour(const QImage &image, QRgb colour) {
    // The box starts inside out, so the first match sets all four sides, and `right` stays -1 when
    // nothing matches. Matches at (3, 5) and (7, 6) give a box 5 wide and 2 high, since both
    // corners are included.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so 0xFF102030 and 0x00102030 are the same colour
            // here.
            if ((line[x] & 0xFFFFFF) != (colour & 0xFFFFFF)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

int countNearColour(const QImage &image, const QRect &area, QRgb colour, int tolerance) {
    int count = 0;
    // Keeps the row and column indexes inside the image. An area wholly outside leaves an empty
    // rectangle, the loops do not run and the count is 0.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QRgb p = line[x];
            // Each channel has to pass by itself: with a tolerance of 10, a red of 200 accepts 190
            // to 210, and 211 rejects the pixel however close green and blue are.
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance &&
                std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                ++count;
        }
    }
    return count;
}

}  // namespace zentrik::testing
