/*
 * Checks that a scheduled reset runs once after its delay, and that cancelling or destroying the
 * returned task stops it. The caller must therefore keep the task for as long as it wants the
 * reset. Two tests move a fake clock by hand, and the last one runs Qt timers through the event
 * loop.
 */
#include "features/metronome/tap_tempo_reset_scheduler.h"

#include "support/fake_clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace zentrik {
namespace {

using namespace std::chrono_literals;

TEST(TapTempoResetSchedulerTest, RunsTheResetOnceAfterTheDelayUnlessCancelled) {
    testing::FakeClock clock;
    SystemTapTempoResetScheduler scheduler(clock);
    int resets = 0;
    const auto kept = scheduler.schedule(4s, [&] { ++resets; });
    // Adding 100 tells a cancelled reset that ran anyway apart from a second run of the kept one.
    const auto cancelled = scheduler.schedule(4s, [&] { resets += 100; });
    cancelled->cancel();
    clock.advance(3999ms);
    EXPECT_EQ(resets, 0);
    // Goes far enough past 4s that a repeating timer would have fired more than once.
    clock.advance(10s);
    EXPECT_EQ(resets, 1);
}

TEST(TapTempoResetSchedulerTest, DestroyingTheTaskStopsItsTimer) {
    testing::FakeClock clock;
    SystemTapTempoResetScheduler scheduler(clock);
    bool reset = false;
    scheduler.schedule(4s, [&] { reset = true; }).reset();
    clock.advance(5s);
    EXPECT_FALSE(reset);
}

// The controller forgets the task inside the reset it runs: the Qt timer is
// destroyed from its own timeout.
TEST(TapTempoResetSchedulerTest, TheTaskMayBeDestroyedInsideItsOwnCallback) {
    zt::async::QtTimerFactory timers;
    SystemTapTempoResetScheduler scheduler(timers);
    std::unique_ptr<TapTempoResetTask> task;
    bool reset = false;
    task = scheduler.schedule(0ms, [&] {
        task.reset();
        reset = true;
    });
    // The bounded number of rounds turns a reset that does not come into a failure instead of a
    // hang.
    for (int i = 0; i < 100 && !reset; ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_TRUE(reset);
    EXPECT_EQ(task, nullptr);
}

}  // namespace
}  // namespace zentrik
