/*
 * Checks the fake clock and the timers it creates, then a coroutine delay built on them. Nothing
 * waits in real time: time moves when a test calls advance, and the callbacks of timers that fall
 * due run inside that call, so results can be checked right after it.
 */
#include "async/unawaited.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

TEST(FakeClockTest, TimersFireInDueOrderAtTheirDueTime) {
    FakeClock clock;
    std::vector<std::string> fired;
    auto late = clock.createOneShot();
    auto early = clock.createOneShot();
    auto tie = clock.createOneShot();
    late->start(30ms, [&] { fired.push_back("late@" + std::to_string(clock.now().count())); });
    early->start(10ms, [&] { fired.push_back("early@" + std::to_string(clock.now().count())); });
    // Due together with late but created and started after it, so it must fire second.
    tie->start(30ms, [&] { fired.push_back("tie@" + std::to_string(clock.now().count())); });

    clock.advance(20ms);
    // The count is in microseconds. The callback sees its own due time, 10000, not the 20 ms that
    // advance is heading for.
    EXPECT_EQ(fired, (std::vector<std::string>{"early@10000"}));
    clock.advance(20ms);
    EXPECT_EQ(fired, (std::vector<std::string>{"early@10000", "late@30000", "tie@30000"}));
    EXPECT_EQ(clock.now(), 40ms);
    EXPECT_FALSE(late->isActive());
}

TEST(FakeClockTest, PeriodicTimerRepeatsUntilStopped) {
    FakeClock clock;
    int ticks = 0;
    auto periodic = clock.createPeriodic();
    periodic->start(1s, [&] {
        // The timer is stopped from within its own callback; without that, ten seconds would bring
        // ten ticks.
        if (++ticks == 3) periodic->stop();
    });
    clock.advance(10s);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(clock.activeTimerCount(), 0u);
}

TEST(FakeClockTest, StoppedOrDestroyedTimersNeverFire) {
    FakeClock clock;
    int fired = 0;
    auto stopped = clock.createOneShot();
    stopped->start(1ms, [&] { ++fired; });
    stopped->stop();
    {
        // Leaving the block destroys the timer while it is still running, which must cancel it.
        auto dropped = clock.createOneShot();
        dropped->start(1ms, [&] { ++fired; });
    }
    clock.advance(5ms);
    EXPECT_EQ(fired, 0);
}

TEST(FakeClockTest, TimerStartedInsideACallbackFiresInTheSameAdvance) {
    FakeClock clock;
    std::vector<long> at;
    auto first = clock.createOneShot();
    auto second = clock.createOneShot();
    first->start(1ms, [&] {
        at.push_back(clock.now().count());
        // Started at 1 ms for 2 ms more, so it is due at 3 ms, still inside the running advance.
        second->start(2ms, [&] { at.push_back(clock.now().count()); });
    });
    clock.advance(10ms);
    EXPECT_EQ(at, (std::vector<long>{1000, 3000}));
}

TEST(FakeClockTest, DelayResumesOnFakeTime) {
    FakeClock clock;
    bool done = false;
    zt::async::unawaited([](FakeClock &c, bool &flag) -> QCoro::Task<void> {
        co_await zt::async::delay(c, 500ms);
        flag = true;
    }(clock, done));
    clock.advance(499ms);
    EXPECT_FALSE(done);
    clock.advance(1ms);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace zentrik::testing
