#pragma once

#include <chrono>

namespace zentrik {

// Keeps the pulses on an absolute grid: pulse n is due at the sum of the n
// earlier intervals after the start, so that nothing a pulse's handling takes
// moves a later one.
class MetronomeDriftCompensator {
public:
    // Adds the interval to the target: the next pulse is due then.
    void advance(std::chrono::microseconds interval) { _target += interval; }
    // When the latest pulse is due, from the start: the sum of the intervals so far.
    std::chrono::microseconds target() const { return _target; }
    // Target back to 0, at each start of the engine.
    void reset() { _target = std::chrono::microseconds(0); }

private:
    std::chrono::microseconds _target{0};
};

}  // namespace zentrik
