/*
 * Checks the real scheduler against real time and real threads. Steps run on a timing thread and
 * answer the delay to their next run, or nothing to end the chain; deliveries cross over to the UI
 * thread and run in its event loop. The tests therefore wait in two ways: waitFor leaves the event
 * loop idle, pumpEvents runs it. When the timing thread cannot be used, a timer on the event loop
 * takes over.
 */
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

// Runs until `done` holds (at most two seconds), without the event loop.
void waitFor(const std::function<bool()> &done) {
    for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(5ms);
}

TEST(PrecisionMetronomeSchedulerTest, StepsRunOffTheUiThreadNeverEarlyAndAgainAfterTheDelayTheyAnswer) {
    PrecisionMetronomeScheduler scheduler;
    QElapsedTimer clock;
    std::atomic<int> runs = 0;
    std::atomic<qint64> firstAtNs = 0;
    std::atomic<qint64> lastAtNs = 0;
    std::atomic<bool> onUiThread = false;
    const auto ui = std::this_thread::get_id();
    clock.start();
    auto task = scheduler.schedule(
        [&]() -> std::optional<std::chrono::microseconds> {
            const auto at = clock.nsecsElapsed();
            if (runs == 0) firstAtNs = at;
            lastAtNs = at;
            if (std::this_thread::get_id() == ui) onUiThread = true;
            // The counter is raised last, after the times are stored, so once the test sees 3 the
            // other values are complete.
            return ++runs < 3 ? std::optional(10ms) : std::nullopt;
        },
        20ms);
    EXPECT_EQ(runs.load(), 0) << "schedule returns before the wait ends";
    waitFor([&] { return runs.load() == 3; });
    std::this_thread::sleep_for(30ms);  // a fourth run would show here
    EXPECT_EQ(runs.load(), 3);
    EXPECT_GE(firstAtNs.load(), 20'000'000);
    // Two delays of 10 ms lie between the first and the third run. Only lower bounds are checked,
    // since a loaded machine may wake a step late.
    EXPECT_GE(lastAtNs.load() - firstAtNs.load(), 20'000'000);
    EXPECT_FALSE(onUiThread.load()) << "no event loop ran, and none was needed";
    task->cancel();  // after the chain ended: harmless
}

TEST(PrecisionMetronomeSchedulerTest, DeliveriesRunOnTheUiThreadInOrder) {
    PrecisionMetronomeScheduler scheduler;
    // A plain vector is enough because only the UI thread touches it. The step that fills the
    // queue runs elsewhere and reports through the atomic flag.
    std::vector<int> delivered;
    std::atomic<bool> stepped = false;
    const auto ui = std::this_thread::get_id();
    bool allOnUi = true;
    auto task = scheduler.schedule(
        [&]() -> std::optional<std::chrono::microseconds> {
            for (int n = 1; n <= 3; ++n)
                scheduler.deliver([&, n] {
                    delivered.push_back(n);
                    allOnUi = allOnUi && std::this_thread::get_id() == ui;
                });
            stepped = true;
            return std::nullopt;
        },
        0us);
    waitFor([&] { return stepped.load(); });
    EXPECT_TRUE(delivered.empty()) << "only the event loop runs them";
    pumpEvents(2000ms, [&] { return delivered.size() == 3; });
    EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(allOnUi);
}

TEST(PrecisionMetronomeSchedulerTest, ACancelledChainNeverRunsAgainEvenWhenCancelledMidStep) {
    PrecisionMetronomeScheduler scheduler;
    std::atomic<int> runs = 0;
    auto before =
        scheduler.schedule([&]() -> std::optional<std::chrono::microseconds> { return ++runs, 1ms; }, 10ms);
    before->cancel();
    before->cancel();  // twice: nothing more happens

    std::atomic<bool> inStep = false;
    std::atomic<int> midRuns = 0;
    auto mid = scheduler.schedule(
        [&]() -> std::optional<std::chrono::microseconds> {
            inStep = true;
            std::this_thread::sleep_for(30ms);
            ++midRuns;
            // The chain is cancelled during the sleep above, so this answer must be ignored.
            return 0us;  // would run again at once
        },
        0us);
    // Waits until the step has begun; a cancel before that would only test a pending wait.
    waitFor([&] { return inStep.load(); });
    mid->cancel();  // waits for the step in progress
    // Can be checked at once because cancel returned only after the step had finished; the later
    // check shows that no second run followed.
    EXPECT_EQ(midRuns.load(), 1);
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(midRuns.load(), 1);
    EXPECT_EQ(runs.load(), 0);
}

class RefusingWaitService final : public PreciseWaitService {
public:
    WaitId start(std::chrono::microseconds, OnDue) override { throw std::runtime_error("no timing thread"); }
    void cancel(WaitId) override {}
};

TEST(PrecisionMetronomeSchedulerTest, RefusedWaitFallsBackToATimerForTheSameDelays) {
    LogCapture logs;
    PrecisionMetronomeScheduler scheduler([] { return std::make_unique<RefusingWaitService>(); });
    QElapsedTimer clock;
    clock.start();
    // Needs no atomic: the fallback runs its steps in the event loop, on the thread of this test.
    int fired = 0;
    qint64 firedAtMs = 0;
    auto task = scheduler.schedule(
        [&]() -> std::optional<std::chrono::microseconds> {
            firedAtMs = clock.elapsed();
            return ++fired < 2 ? std::optional(20ms) : std::nullopt;
        },
        30ms);
    EXPECT_EQ(fired, 0);
    pumpEvents(2000ms, [&] { return fired == 2; });
    pumpEvents(40ms);
    EXPECT_EQ(fired, 2);
    // The second run sets the time last, after 30 ms and then 20 ms, so both delays have to be
    // kept.
    EXPECT_GE(firedAtMs, 50) << "a refused wait must not fire at once";
    // The chain waited twice but logged the refusal once.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0],
              "SEVERE [PrecisionMetronomeScheduler] Isolate spawn failed synchronously.\n  Error: no timing "
              "thread");

    auto cancelled = scheduler.schedule(
        [&]() -> std::optional<std::chrono::microseconds> { return ++fired, std::nullopt; }, 5ms);
    // Cancelling must work for the fallback timer as well; its 5 ms would pass easily within the
    // 40 ms pumped below.
    cancelled->cancel();
    pumpEvents(40ms);
    EXPECT_EQ(fired, 2);
}

TEST(TimingThreadTest, CancelFromAnotherThreadStopsAPendingWait) {
    TimingThread thread;
    std::atomic<int> fired = 0;
    const auto id = thread.start(
        20ms, [&]() -> std::optional<std::chrono::microseconds> { return ++fired, std::nullopt; });
    std::thread([&] { thread.cancel(id); }).join();
    // The later wait fires; had the cancelled one fired too, it would have done so first.
    thread.start(30ms,
                 [&]() -> std::optional<std::chrono::microseconds> { return fired += 10, std::nullopt; });
    for (int i = 0; i < 400 && fired.load() < 10; ++i) std::this_thread::sleep_for(5ms);
    // The two waits add different amounts, so the sum tells which fired: 10 is the later one
    // alone, 11 would be both.
    EXPECT_EQ(fired.load(), 10);
}

}  // namespace
}  // namespace zentrik
