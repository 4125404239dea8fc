#include "mixer/block_clock.h"

#include <cmath>

namespace zt::mixer {
namespace {

// How much of a block's timing error the estimate takes up at once. A callback
// can begin late (its thread woke late) but never early, so a report before
// the prediction is mostly believed, while one after it is mostly taken for
// jitter: the estimate follows the earliest reports, and still follows a
// device clock that runs slow, a little per block.
constexpr double kEarlyCorrection = 1.0 / 2.0;
constexpr double kLateCorrection = 1.0 / 64.0;
// Errors beyond this are discontinuities, not jitter.
constexpr double kReanchorMicroseconds = 50'000.0;

}  // namespace

void BlockClock::beginBlock(std::int64_t frame, std::chrono::microseconds callbackTime) noexcept {
    const auto reported = static_cast<double>(callbackTime.count());
    if (!_started) {
        _started = true;
        _blockTime = reported;
    } else {
        const double predicted =
            _blockTime + static_cast<double>(frame - _blockFrame) * 1e6 / static_cast<double>(_sampleRate);
        const double error = reported - predicted;
        if (std::fabs(error) > kReanchorMicroseconds) {
            _blockTime = reported;
        } else {
            _blockTime = predicted + error * (error < 0 ? kEarlyCorrection : kLateCorrection);
        }
    }
    _blockFrame = frame;
}

std::int64_t BlockClock::frameAt(std::chrono::microseconds time) const noexcept {
    const double offset =
        (static_cast<double>(time.count()) - _blockTime) * static_cast<double>(_sampleRate) / 1e6;
    return _blockFrame + static_cast<std::int64_t>(std::floor(offset));
}

}  // namespace zt::mixer
