#pragma once

#include "async/timer.h"

#include <chrono>
#include <functional>
#include <memory>

namespace zentrik {

// A scheduled tap-tempo reset; destroying it cancels it as well.
class TapTempoResetTask {
public:
    virtual ~TapTempoResetTask() = default;
    virtual void cancel() = 0;
};

// Runs the reset that forgets tap-tempo taps after a pause, on the UI event loop.
class TapTempoResetScheduler {
public:
    virtual ~TapTempoResetScheduler() = default;
    virtual std::unique_ptr<TapTempoResetTask> schedule(std::chrono::microseconds delay,
                                                        std::function<void()> callback) = 0;
};

// One one-shot timer of the factory per reset.
class SystemTapTempoResetScheduler final : public TapTempoResetScheduler {
public:
    explicit SystemTapTempoResetScheduler(zt::async::TimerFactory &timers) : _timers(timers) {}

    std::unique_ptr<TapTempoResetTask> schedule(std::chrono::microseconds delay,
                                                std::function<void()> callback) override;

private:
    zt::async::TimerFactory &_timers;
};

}  // namespace zentrik
