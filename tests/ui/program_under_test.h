#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <chrono>
#include <functional>

namespace zentrik::testing {

// A program (the real Zentrik, or a host over a stand-in App) on the X
// display of the test, seen through screenshots of the whole screen and
// closed the way a window manager closes a window. Killed when destroyed.
class ProgramUnderTest {
public:
    explicit ProgramUnderTest(QString program);
    ~ProgramUnderTest();

    bool start();
    QString output() const;

    // Takes screenshots until `ready` accepts one or the timeout passes; returns
    // the last screenshot taken.
    QImage waitForScreen(const std::function<bool(const QImage &)> &ready, std::chrono::milliseconds timeout);

    // Waits until the program's window titled "Zentrik" is mapped.
    bool waitForWindow(std::chrono::milliseconds timeout);
    // Asks that window to close (WM_DELETE_WINDOW), as the close button does,
    // until it goes: a request that reaches the program before it has seen
    // its own window mapped is lost. `requested` restarts at each request.
    bool closeWindow(QElapsedTimer &requested);
    // True when the program has ended within the timeout.
    bool waitForExit(std::chrono::milliseconds timeout);
    int exitCode() const { return _process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return _process.exitStatus(); }

private:
    QString _program;
    QProcess _process;
    QString _output;
};

// The bounding box of the pixels of exactly this colour (empty when none).
QRect boundsOfColour(const QImage &image, QRgb colour);

// The number of pixels inside `area` within `tolerance` of the colour on every channel.
int countNearColour(const QImage &image, const QRect &area, QRgb colour, int tolerance);

}  // namespace zentrik::testing
