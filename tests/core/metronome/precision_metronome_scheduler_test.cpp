#include "core/metronome/precision_metronome_scheduler.h"

#include "support/log_capture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using zentrik::testing::LogCapture;

// Runs the UI event loop for the given time, or until `done` holds.
void pumpEvents(
    std::chrono::milliseconds duration, const std::function<bool()> &done = [] { return false; }) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < duration.count() && !done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(PrecisionMetronomeSchedulerTest, FiresOnceOnTheUiThreadNeverEarly) {
    PrecisionMetronomeScheduler scheduler;
    QElapsedTimer clock;
    int fired = 0;
    qint64 firedAtNs = 0;
    std::thread::id firedOn;
    clock.start();
    auto task = scheduler.schedule(
        [&] {
            ++fired;
            firedAtNs = clock.nsecsElapsed();
            firedOn = std::this_thread::get_id();
        },
        20ms);
    EXPECT_EQ(fired, 0) << "schedule returns before the wait ends";
    pumpEvents(2000ms, [&] { return fired > 0; });
    pumpEvents(30ms);  // a second firing would show here
    EXPECT_EQ(fired, 1);
    EXPECT_GE(firedAtNs, 20'000'000);
    EXPECT_EQ(firedOn, std::this_thread::get_id());
    task->cancel();  // after firing: harmless
}

TEST(PrecisionMetronomeSchedulerTest, ZeroAndNegativeDelaysFireAtTheNextEventLoopTurn) {
    PrecisionMetronomeScheduler scheduler;
    int fired = 0;
    auto zero = scheduler.schedule([&] { ++fired; }, 0us);
    auto negative = scheduler.schedule([&] { ++fired; }, -5ms);
    EXPECT_EQ(fired, 0);
    pumpEvents(2000ms, [&] { return fired == 2; });
    EXPECT_EQ(fired, 2);
}

TEST(PrecisionMetronomeSchedulerTest, CancelledTasksNeverFire) {
    PrecisionMetronomeScheduler scheduler;
    int fired = 0;
    auto immediately = scheduler.schedule([&] { ++fired; }, 0us);
    immediately->cancel();
    auto later = scheduler.schedule([&] { ++fired; }, 10ms);
    later->cancel();
    later->cancel();  // twice: nothing more happens
    // Cancelled after the wait ended but before the UI thread ran the delivery.
    auto raced = scheduler.schedule([&] { ++fired; }, 1ms);
    std::this_thread::sleep_for(20ms);
    raced->cancel();
    pumpEvents(60ms);
    EXPECT_EQ(fired, 0);
}

TEST(PrecisionMetronomeSchedulerTest, ManyWaitsFireInDueOrder) {
    PrecisionMetronomeScheduler scheduler;
    std::vector<int> order;
    std::vector<std::shared_ptr<MetronomeScheduledTask>> tasks;
    for (const int ms : {30, 10, 20, 5}) {
        tasks.push_back(
            scheduler.schedule([&order, ms] { order.push_back(ms); }, std::chrono::milliseconds(ms)));
    }
    pumpEvents(2000ms, [&] { return order.size() == 4; });
    EXPECT_EQ(order, (std::vector<int>{5, 10, 20, 30}));
}

class RefusingWaitService final : public PreciseWaitService {
public:
    WaitId start(std::chrono::microseconds, std::function<void()>) override {
        throw std::runtime_error("no timing thread");
    }
    void cancel(WaitId) override {}
};

TEST(PrecisionMetronomeSchedulerTest, RefusedWaitFallsBackToATimerForTheSameDelay) {
    LogCapture logs;
    PrecisionMetronomeScheduler scheduler([] { return std::make_unique<RefusingWaitService>(); });
    QElapsedTimer clock;
    clock.start();
    int fired = 0;
    qint64 firedAtMs = 0;
    auto task = scheduler.schedule(
        [&] {
            ++fired;
            firedAtMs = clock.elapsed();
        },
        30ms);
    EXPECT_EQ(fired, 0);
    pumpEvents(2000ms, [&] { return fired > 0; });
    EXPECT_EQ(fired, 1);
    EXPECT_GE(firedAtMs, 30) << "a refused wait must not fire at once";
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0],
              "SEVERE [PrecisionMetronomeScheduler] Isolate spawn failed synchronously.\n  Error: no timing "
              "thread");

    auto cancelled = scheduler.schedule([&] { ++fired; }, 5ms);
    cancelled->cancel();
    pumpEvents(40ms);
    EXPECT_EQ(fired, 1);
}

TEST(TimingThreadTest, CancelFromAnotherThreadStopsAPendingWait) {
    TimingThread thread;
    std::atomic<int> fired = 0;
    const auto id = thread.start(20ms, [&] { ++fired; });
    std::thread([&] { thread.cancel(id); }).join();
    // The later wait fires; had the cancelled one fired too, it would have done so first.
    thread.start(30ms, [&] { fired += 10; });
    for (int i = 0; i < 400 && fired.load() < 10; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(fired.load(), 10);
}

}  // namespace
}  // namespace zentrik
