#include "async/unawaited.h"
#include "async/guarded.h"
#include "async/timer.h"

#include "support/log_capture.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zt::async {
namespace {

using zentrik::testing::LogCapture;

QCoro::Task<int> failLater(TimerFactory &timers) {
    co_await delay(timers, std::chrono::milliseconds(1));
    throw std::runtime_error("late failure");
}

TEST(UnawaitedTest, FailureIsReportedToTheZone) {
    LogCapture capture;
    QtTimerFactory timers;
    unawaited(failLater(timers));
    EXPECT_TRUE(capture.records().empty());

    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(2000);
    while (capture.records().empty() && deadline.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "SEVERE [Zone] Unhandled async error.\n  Error: late failure");
}

TEST(UnawaitedTest, SuccessLogsNothing) {
    LogCapture capture;
    unawaited([]() -> QCoro::Task<void> { co_return; }());
    EXPECT_TRUE(capture.records().empty());
}

TEST(GuardedTest, ThrowIsReportedAndDefaultReturned) {
    LogCapture capture;
    auto callback = guarded([](int value) -> int {
        if (value < 0) throw std::invalid_argument("negative");
        return value * 2;
    });
    EXPECT_EQ(callback(21), 42);
    EXPECT_EQ(callback(-1), 0);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "SEVERE [Zone] Unhandled async error.\n  Error: negative");
}

TEST(DelayTest, CompletesAfterTheRealTimer) {
    QtTimerFactory timers;
    zentrik::testing::runTask(delay(timers, std::chrono::milliseconds(5)));
    SUCCEED();
}

}  // namespace
}  // namespace zt::async
