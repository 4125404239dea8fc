#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace zentrik {

// A pending wait of the click engine; cancelling it guarantees its callback never runs.
class MetronomeScheduledTask {
public:
    virtual ~MetronomeScheduledTask() = default;
    // UI thread. Harmless when already cancelled or fired.
    virtual void cancel() = 0;
};

// Runs a callback on the UI thread after a delay, once.
class MetronomeScheduler {
public:
    virtual ~MetronomeScheduler() = default;
    // UI thread. Returns at once; the callback runs later on the UI thread, at most once.
    virtual std::shared_ptr<MetronomeScheduledTask> schedule(std::function<void()> callback,
                                                             std::chrono::microseconds delay) = 0;
};

}  // namespace zentrik
