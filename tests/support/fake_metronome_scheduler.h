#pragma once

#include "core/metronome/metronome_scheduler.h"
#include "support/fake_clock.h"

#include <deque>
#include <memory>

namespace zentrik::testing {

// Runs the chains on fake time, on the test's thread: each step is a one-shot
// timer of the clock, started again for the delay the step answers.
// Deliveries run at the clock's current time, after the step that made them,
// in order.
class FakeMetronomeScheduler final : public MetronomeScheduler {
public:
    explicit FakeMetronomeScheduler(FakeClock &clock) : _clock(clock), _delivery(clock.createOneShot()) {}

    std::shared_ptr<MetronomeScheduledTask> schedule(Step step, std::chrono::microseconds delay) override {
        auto task = std::make_shared<Task>(_clock.createOneShot(), std::move(step));
        task->start(delay);
        ++scheduledCount;
        return task;
    }

    void deliver(std::function<void()> callback) override {
        _deliveries.push_back(std::move(callback));
        if (!_delivery->isActive()) _delivery->start(std::chrono::microseconds(0), [this] { drain(); });
    }

    int scheduledCount = 0;

private:
    struct Task final : MetronomeScheduledTask, std::enable_shared_from_this<Task> {
        Task(std::unique_ptr<zt::async::Timer> t, Step s) : timer(std::move(t)), step(std::move(s)) {}
        void start(std::chrono::microseconds delay) {
            timer->start(delay, [weak = weak_from_this()] {
                const auto alive = weak.lock();
                if (!alive) return;
                if (const auto again = alive->step()) alive->start(*again);
            });
        }
        void cancel() override { timer->stop(); }
        std::unique_ptr<zt::async::Timer> timer;
        Step step;
    };

    void drain() {
        while (!_deliveries.empty()) {
            const auto callback = std::move(_deliveries.front());
            _deliveries.pop_front();
            callback();
        }
    }

    FakeClock &_clock;
    std::unique_ptr<zt::async::Timer> _delivery;
    std::deque<std::function<void()>> _deliveries;
};

}  // namespace zentrik::testing
