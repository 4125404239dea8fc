/*
 * Keeps a sliding window of recent tap times and derives a tempo from the mean gap between them.
 * Each tap first decides whether the old series still counts, then joins the window, and only then
 * is the tempo worked out.
 */
#include "core/timing/tap_tempo_detector.h"

#include <cmath>

namespace zentrik {
namespace {

constexpr std::size_t kMaxTaps = 8;
constexpr std::size_t kMinTapsForTempo = 4;
// A tap this long after the previous one starts a new series.
constexpr zt::async::Clock::Duration kSilenceReset = std::chrono::seconds(4);

}  // namespace

std::optional<TapTempoResult> TapTempoDetector::registerTap() {
    const auto now = _clock.now();
    if (!_taps.empty() && now - _taps.back() >= kSilenceReset) _taps.clear();
    _taps.push_back(now);
    if (_taps.size() > kMaxTaps) _taps.erase(_taps.begin());
    if (_taps.size() < kMinTapsForTempo) return std::nullopt;

    const auto span = (_taps.back() - _taps.front()).count();
    if (span <= 0) return std::nullopt;
    // Four taps have three gaps: a span of 1,500,000 microseconds gives a mean of 500,000, thus
    // 120 bpm.
    const double meanInterval = static_cast<double>(span) / static_cast<double>(_taps.size() - 1);
    const double bpm = std::round(60'000'000.0 / meanInterval);
    if (!std::isfinite(bpm) || bpm < 1) return std::nullopt;
    return TapTempoResult{static_cast<std::int64_t>(bpm)};
}

}  // namespace zentrik
