// The counter a worker thread advances and the poller that reports its rises
// on the UI thread, on fake time.

#include "core/export/work_progress.h"

#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentrik {
namespace {

using namespace std::chrono_literals;

TEST(WorkProgressTest, TheFractionOfTheWorkDone) {
    WorkProgress progress;
    EXPECT_EQ(progress.fraction(), 0.0) << "nothing known yet";
    progress.setTotal(400);
    progress.advance(100);
    EXPECT_EQ(progress.fraction(), 0.25);
    progress.advance(500);
    EXPECT_EQ(progress.fraction(), 1.0) << "clamped";

    WorkProgress nothingToDo;
    nothingToDo.setTotal(0);
    EXPECT_EQ(nothingToDo.fraction(), 1.0);
}

TEST(ProgressPollerTest, ReportsEachRiseOncePerTickUntilItGoes) {
    testing::FakeClock clock;
    WorkProgress work;
    work.setTotal(10);
    std::vector<double> reported;
    auto poller = std::make_unique<ProgressPoller>(
        clock, 50ms, [&] { return work.fraction(); }, [&](double value) { reported.push_back(value); });

    // Ten ticks a second; ticks without a rise report nothing, and the worker
    // never wakes anyone.
    for (const int done : {1, 0, 2, 0, 0, 3}) {
        work.advance(done);
        clock.advance(50ms);
    }
    EXPECT_EQ(reported, (std::vector{0.1, 0.3, 0.6}));
    clock.advance(40ms);
    EXPECT_EQ(reported.size(), 3u) << "nothing between ticks";

    poller.reset();
    EXPECT_EQ(clock.activeTimerCount(), 0u);
    work.advance(4);
    clock.advance(1s);
    EXPECT_EQ(reported.size(), 3u);
}

}  // namespace
}  // namespace zentrik
