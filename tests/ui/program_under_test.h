#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>

#include <chrono>
#include <functional>

namespace zentrik::testing {

// The real Zentrik program on the X display of the test, seen through
// screenshots of the whole screen. Killed when destroyed.
class ProgramUnderTest {
public:
    ProgramUnderTest();
    ~ProgramUnderTest();

    bool start();
    QString output() const;

    // Takes screenshots until `ready` accepts one or the timeout passes; returns
    // the last screenshot taken.
    QImage waitForScreen(const std::function<bool(const QImage &)> &ready, std::chrono::milliseconds timeout);

private:
    QProcess _process;
};

// The bounding box of the pixels of exactly this colour (empty when none).
QRect boundsOfColour(const QImage &image, QRgb colour);

// The number of pixels inside `area` within `tolerance` of the colour on every channel.
int countNearColour(const QImage &image, const QRect &area, QRgb colour, int tolerance);

}  // namespace zentrik::testing
