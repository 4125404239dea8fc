#pragma once

// Where the waveform strip draws and how a drag moves the offset: the strip
// shows a window of the file centred on the offset.

#include <cstdint>

namespace zentrik::waveform_geometry {

// The most milliseconds the strip shows across its width.
inline constexpr std::int64_t maxWindowMillis = 1800;
// A drag across the full width moves the offset by this share of the window.
inline constexpr double dragFactor = 0.35;

// min(duration, 1800) for a positive duration, else 1.
std::int64_t visibleWindowMillis(std::int64_t durationMillis);

// The offset a drag gives: start + window x (distance / width x 0.35),
// rounded half away from zero and clamped to 0..duration. Computed from the
// drag's start, so rounding never accumulates.
std::int64_t draggedOffset(std::int64_t startOffsetMillis, double distance, double width,
                           std::int64_t durationMillis);

// The centre x of peak `index` of `peakCount` on a strip `width` wide, so that
// the offset falls on the centre line.
double peakCentreX(std::int64_t index, std::int64_t peakCount, double width, std::int64_t offsetMillis,
                   std::int64_t durationMillis);

// Half the height of a peak's line: 0 for a peak of exactly 0, else
// 0.42 x height x peak clamped to 3..height / 2.
double peakHalfExtent(double peak, double height);

}  // namespace zentrik::waveform_geometry
