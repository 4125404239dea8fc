// Quitting by closing the window: the host asks App to shut down and ends
// the process on the answer, or at the latest 2.0 s after the request.

#include "ui/program_under_test.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

class QuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
    }

    // Closes the program's window once it shows and answers the time until
    // the process has ended.
    static std::chrono::milliseconds closeAndTimeExit(ProgramUnderTest &program) {
        EXPECT_TRUE(program.start());
        EXPECT_TRUE(program.waitForWindow(30s)) << program.output().toStdString();
        QElapsedTimer elapsed;
        EXPECT_TRUE(program.closeWindow(elapsed));
        EXPECT_TRUE(program.waitForExit(10s)) << program.output().toStdString();
        return std::chrono::milliseconds(elapsed.elapsed());
    }
};

TEST_F(QuitTest, ClosingTheWindowShutsAppDownAndExitsWithStatusZero) {
    ProgramUnderTest program(QStringLiteral(ZENTRIK_PROGRAM));
    const auto took = closeAndTimeExit(program);
    EXPECT_LT(took, 2500ms);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString output = program.output();
    EXPECT_TRUE(
        output.contains(QStringLiteral("INFO [DesktopMain] Received shutdown signal — disposing resources.")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("INFO [DesktopMain] Shutdown complete.")))
        << output.toStdString();
}

TEST_F(QuitTest, AnAppThatNeverAnswersIsEndedAfterTwoSeconds) {
    ProgramUnderTest program(QStringLiteral(SILENT_APP_HOST));
    const auto took = closeAndTimeExit(program);
    EXPECT_GE(took, 1900ms);
    EXPECT_LT(took, 3000ms);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
}  // namespace zentrik::testing
