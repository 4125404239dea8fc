#pragma once

// Turns the taps of the tap-tempo button into a tempo. Used on the UI thread only.

#include "async/clock.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zentrik {

struct TapTempoResult {
    std::int64_t bpm;
};

class TapTempoDetector {
public:
    // Taps are timed on a monotonic clock, so a clock set back between taps
    // cannot produce a tempo. The clock must outlive the detector.
    explicit TapTempoDetector(const zt::async::Clock &clock) : _clock(clock) {}

    // Records a tap now. From the fourth tap held on, answers the tempo of the
    // mean interval between the held taps (not limited to a tempo range; the
    // caller clamps). None when fewer taps are held or the taps span no time.
    std::optional<TapTempoResult> registerTap();
    void reset() { _taps.clear(); }
    // Taps held, 0 to 8.
    std::int64_t tapCount() const { return static_cast<std::int64_t>(_taps.size()); }

private:
    const zt::async::Clock &_clock;
    std::vector<zt::async::Clock::Duration> _taps;  // oldest first
};

}  // namespace zentrik
