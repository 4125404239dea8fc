// Starts the real Zentrik program on the test's X display and checks its window
// from a screenshot of the whole screen.

#include "ui/program_under_test.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

constexpr QRgb pageBackground = qRgb(0x0D, 0x0D, 0x0F);
constexpr QRgb white = qRgb(0xFF, 0xFF, 0xFF);

TEST(MainWindowTest, OpensCentredAt1440x900AndLeavesTheSplash) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";

    ProgramUnderTest program(QStringLiteral(ZENTRIK_PROGRAM));
    ASSERT_TRUE(program.start());
    // Once the splash has cross-faded: the application frame, or the audio
    // failure screen on a machine without an output device; both show white
    // titles. The page must also stand still over two screenshots: midway
    // through the cross-fade only part of the window has its final colour.
    const auto windowRendered = [](const QImage &shot) {
        const QRect page = boundsOfColour(shot, pageBackground);
        return page.width() >= 900 && countNearColour(shot, page, white, 40) > 200;
    };
    QRect previous;
    const auto windowSettled = [&](const QImage &shot) {
        const QRect page = boundsOfColour(shot, pageBackground);
        const bool settled = windowRendered(shot) && page == previous;
        previous = page;
        return settled;
    };
    const QImage shot = program.waitForScreen(windowSettled, 60s);
    ASSERT_TRUE(windowRendered(shot)) << program.output().toStdString();

    const QRect page = boundsOfColour(shot, pageBackground);
    EXPECT_EQ(page.size(), QSize(1440, 900));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(page.topLeft(), QPoint((screen.width() - 1440) / 2, (screen.height() - 900) / 2));
}

}  // namespace
}  // namespace zentrik::testing
