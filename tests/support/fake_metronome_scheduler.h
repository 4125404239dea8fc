#pragma once

#include "core/metronome/metronome_scheduler.h"
#include "support/fake_clock.h"

#include <memory>

namespace zentrik::testing {

// Waits on fake time: each scheduled callback is a one-shot timer of the clock.
class FakeMetronomeScheduler final : public MetronomeScheduler {
public:
    explicit FakeMetronomeScheduler(FakeClock &clock) : _clock(clock) {}

    std::shared_ptr<MetronomeScheduledTask> schedule(std::function<void()> callback,
                                                     std::chrono::microseconds delay) override {
        auto task = std::make_shared<Task>(_clock.createOneShot());
        // The timer holds the task while it fires, as the real scheduler does.
        task->timer->start(delay, [weak = std::weak_ptr<Task>(task), callback = std::move(callback)] {
            if (const auto alive = weak.lock()) callback();
        });
        ++scheduledCount;
        return task;
    }

    int scheduledCount = 0;

private:
    struct Task final : MetronomeScheduledTask {
        explicit Task(std::unique_ptr<zt::async::Timer> t) : timer(std::move(t)) {}
        void cancel() override { timer->stop(); }
        std::unique_ptr<zt::async::Timer> timer;
    };
    FakeClock &_clock;
};

}  // namespace zentrik::testing
