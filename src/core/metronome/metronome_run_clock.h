#pragma once

#include "async/clock.h"

#include <chrono>
#include <optional>

namespace zentrik {

// The click engine's run clock: elapsed time since start, at microsecond resolution.
class MetronomeRunClock {
public:
    virtual ~MetronomeRunClock() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void reset() = 0;
    virtual std::chrono::microseconds elapsed() const = 0;
};

// A stopwatch over a monotonic clock: time accumulates while started.
class StopwatchMetronomeRunClock final : public MetronomeRunClock {
public:
    explicit StopwatchMetronomeRunClock(const zt::async::Clock &clock) : _clock(clock) {}

    void start() override;
    void stop() override;
    void reset() override;
    std::chrono::microseconds elapsed() const override;

private:
    const zt::async::Clock &_clock;
    std::chrono::microseconds _accumulated{0};
    std::optional<std::chrono::microseconds> _startedAt;
};

}  // namespace zentrik
