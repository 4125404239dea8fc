#pragma once

#include <chrono>

namespace zentrik {

// Turns pulse intervals into delays against an absolute grid: pulse n is due at
// the sum of the n earlier intervals after the start, so lateness in one wait is
// taken out of the next instead of accumulating.
class MetronomeDriftCompensator {
public:
    // Adds the interval to the target and returns the delay from `elapsed` to it (zero when late).
    std::chrono::microseconds nextDelay(std::chrono::microseconds elapsed,
                                        std::chrono::microseconds interval);
    // When the latest pulse is due, from the start: the sum of the intervals so far.
    std::chrono::microseconds target() const { return _target; }
    // Target back to 0, at each start of the engine.
    void reset() { _target = std::chrono::microseconds(0); }

private:
    std::chrono::microseconds _target{0};
};

}  // namespace zentrik
