#pragma once

// Leaves a trace of every dropout, every late start and every gap of a
// streamed voice whose reader fell behind: polls the mixer's underflow,
// late-start and reader-late counts on the control (UI) thread and logs new
// ones at WARNING under the logger "DropoutReporter", each kind at most once
// per quiet period, so that a device failing every block does not flood the
// log. The audio thread only counts; it never logs.

#include "async/clock.h"
#include "async/timer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zt::mixer {

class Mixer;

class DropoutReporter {
public:
    static constexpr std::chrono::seconds pollInterval{1};
    static constexpr std::chrono::seconds quietPeriod{10};

    // Control thread. Polls from now until destroyed; counts from the mixer's
    // current counts. The mixer must outlive the reporter.
    DropoutReporter(const Mixer &mixer, async::TimerFactory &timers, const async::Clock &clock);

private:
    // One count and when it was last reported.
    struct Watch {
        std::string what;
        std::uint64_t reported;
        std::optional<async::Clock::Duration> lastReport;
    };
    void poll();
    void report(Watch &watch, std::uint64_t count, async::Clock::Duration now) const;

    const Mixer &_mixer;
    const async::Clock &_clock;
    std::unique_ptr<async::Timer> _timer;
    Watch _dropouts;
    Watch _lateStarts;
    Watch _readerLate;
};

}  // namespace zt::mixer
