/*
 * Checks what becomes of failures that no caller is there to catch: those of tasks nobody awaits
 * and those thrown inside guarded callbacks. Both must end as one SEVERE log record, which
 * LogCapture collects, and success must log nothing. The last test runs a delay on real Qt timers
 * instead of the fake clock.
 */
#include "async/unawaited.h"
#include "async/guarded.h"
#include "async/timer.h"

#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zt::async {
namespace {

using zentrik::testing::FakeClock;
using zentrik::testing::LogCapture;

QCoro::Task<int> failLater(TimerFactory &timers) {
    // Suspending first makes the throw happen inside clock.advance, long after the caller got its
    // task back.
    co_await delay(timers, std::chrono::milliseconds(1));
    throw std::runtime_error("late failure");
}

TEST(UnawaitedTest, FailureIsReportedToTheZone) {
    LogCapture capture;
    FakeClock clock;
    unawaited(failLater(clock));
    EXPECT_TRUE(capture.records().empty()) << "nothing is reported while the task waits";

    clock.advance(std::chrono::milliseconds(1));
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "SEVERE [Zone] Unhandled async error.\n  Error: late failure");
}

TEST(UnawaitedTest, TheTaskRunsOnToItsEndAndSuccessLogsNothing) {
    LogCapture capture;
    FakeClock clock;
    bool finished = false;
    // The clock and flag are parameters, not captures: the lambda object dies with this statement
    // while its coroutine is still suspended, and captures would die with it.
    unawaited([](FakeClock &clock, bool &finished) -> QCoro::Task<void> {
        co_await delay(clock, std::chrono::milliseconds(1));
        finished = true;
    }(clock, finished));
    EXPECT_FALSE(finished);

    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(capture.records().empty());
}

TEST(GuardedTest, ThrowIsReportedAndDefaultReturned) {
    LogCapture capture;
    auto callback = guarded([](int value) -> int {
        if (value < 0) throw std::invalid_argument("negative");
        return value * 2;
    });
    EXPECT_EQ(callback(21), 42);
    // The exception stops at the wrapper, and the caller gets int's default value, 0.
    EXPECT_EQ(callback(-1), 0);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "SEVERE [Zone] Unhandled async error.\n  Error: negative");
}

TEST(DelayTest, CompletesAfterTheRealTimerNotAtOnce) {
    QtTimerFactory timers;
    bool finished = false;
    auto waiting = [](QtTimerFactory &timers, bool &finished) -> QCoro::Task<void> {
        co_await delay(timers, std::chrono::milliseconds(5));
        finished = true;
    }(timers, finished);
    // A Qt timer needs a running event loop to fire, and none has run yet.
    EXPECT_FALSE(finished);

    zentrik::testing::runTask(std::move(waiting));
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace zt::async
