#include "mixer/block_clock.h"

#include <cmath>

namespace zt::mixer {
namespace {

// How much of a block's timing error the estimate takes up at once: small
// enough to smooth scheduling jitter, large enough to follow clock drift.
constexpr double kCorrection = 1.0 / 16.0;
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
        _blockTime = std::fabs(error) > kReanchorMicroseconds ? reported : predicted + error * kCorrection;
    }
    _blockFrame = frame;
}

std::int64_t BlockClock::frameAt(std::chrono::microseconds time) const noexcept {
    const double offset =
        (static_cast<double>(time.count()) - _blockTime) * static_cast<double>(_sampleRate) / 1e6;
    return _blockFrame + static_cast<std::int64_t>(std::floor(offset));
}

}  // namespace zt::mixer
