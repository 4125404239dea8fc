#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zentrik {

// A pending chain of steps of the click engine; cancelling it guarantees its
// step never runs again.
class MetronomeScheduledTask {
public:
    virtual ~MetronomeScheduledTask() = default;
    // UI thread. After it returns the step is not running and never runs
    // again. Harmless when already cancelled or ended.
    virtual void cancel() = 0;
};

// Runs the click engine's steps off the UI thread, on a timing thread of its
// own, and delivers what they report to the UI thread.
class MetronomeScheduler {
public:
    // One step of a chain: answers how long to wait before it runs again, or
    // none to end the chain.
    using Step = std::function<std::optional<std::chrono::microseconds>()>;

    virtual ~MetronomeScheduler() = default;
    // UI thread. Returns at once; `step` runs on the timing thread once
    // `delay` has passed, then again after every delay it answers, until the
    // chain ends or the task is cancelled.
    virtual std::shared_ptr<MetronomeScheduledTask> schedule(Step step, std::chrono::microseconds delay) = 0;
    // From a step: runs `callback` on the UI thread, after every callback
    // delivered before it. Dropped when the scheduler is destroyed first.
    virtual void deliver(std::function<void()> callback) = 0;
};

}  // namespace zentrik
