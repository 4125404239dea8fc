#pragma once

// How long the event loop was held at most: the longest gap between the ticks
// of a 1 ms timer while the probe lives, for the benchmarks that measure how
// long the UI thread is kept from drawing.

#include <QTimer>

#include <algorithm>
#include <chrono>

namespace zentrik::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

class StallProbe {
public:
    StallProbe() {
        _timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            _longest = std::max(_longest, now - _last);
            _last = now;
        });
        _last = Clock::now();
        _timer.start(1);
    }
    double longestMs() const { return ms(_longest); }
    // The longest hold since the last call, which starts a new span.
    double takeLongestMs() {
        const double longest = longestMs();
        _longest = {};
        return longest;
    }

private:
    QTimer _timer;
    Clock::time_point _last;
    Clock::duration _longest{};
};

}  // namespace zentrik::bench
