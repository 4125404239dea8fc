#pragma once

// Ties the monotonic clock to the output's frame count, so that a command
// stamped at time t can be placed on the sample that was playing at t. The
// output reports when each block's callback began; those reports jitter, so
// the clock predicts each block's time from the previous one and corrects the
// prediction towards the report (a first-order delay-locked loop): much for a
// report before the prediction, little for one after it, since a callback's
// thread can wake late but never early. A report far off the prediction (a
// dropout, a new device) re-anchors it.
//
// Audio thread only.

#include <chrono>
#include <cstdint>

namespace zt::mixer {

class BlockClock {
public:
    explicit BlockClock(int sampleRate) : _sampleRate(sampleRate) {}

    void reset() noexcept { _started = false; }
    // At the start of every block: the frame index of its first frame and the
    // time its callback began.
    void beginBlock(std::int64_t frame, std::chrono::microseconds callbackTime) noexcept;
    // The frame that corresponds to time t (may lie before or after the block).
    std::int64_t frameAt(std::chrono::microseconds time) const noexcept;

private:
    int _sampleRate;
    bool _started = false;
    std::int64_t _blockFrame = 0;
    double _blockTime = 0.0;  // microseconds, the smoothed estimate
};

}  // namespace zt::mixer
