#pragma once

// Leaves a trace of every dropout: polls the mixer's underflow count on the
// control (UI) thread and logs new underflows at WARNING under the logger
// "DropoutReporter", at most once per quiet period, so that a device failing
// every block does not flood the log. The audio thread only counts; it never
// logs.

#include "async/clock.h"
#include "async/timer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace zt::mixer {

class Mixer;

class DropoutReporter {
public:
    static constexpr std::chrono::seconds pollInterval{1};
    static constexpr std::chrono::seconds quietPeriod{10};

    // Control thread. Polls from now until destroyed; counts from the mixer's
    // current count. The mixer must outlive the reporter.
    DropoutReporter(const Mixer &mixer, async::TimerFactory &timers, const async::Clock &clock);

private:
    void poll();

    const Mixer &_mixer;
    const async::Clock &_clock;
    std::unique_ptr<async::Timer> _timer;
    std::uint64_t _reported;
    std::optional<async::Clock::Duration> _lastReport;
};

}  // namespace zt::mixer
