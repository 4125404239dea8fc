/*
 * Converts between milliseconds of the file and positions on the strip, without keeping any state.
 * draggedOffset and peakCentreX both take their scale from visibleWindowMillis, so a short file
 * fills the width and a long one scrolls.
 */
#include "features/linked_audio/waveform_geometry.h"

#include <algorithm>
#include <cmath>

namespace zentrik::waveform_geometry {

std::int64_t visibleWindowMillis(std::int64_t durationMillis) {
    // The 1 for an empty file keeps the division in peakCentreX away from zero.
    return durationMillis > 0 ? std::min(durationMillis, maxWindowMillis) : 1;
}

std::int64_t draggedOffset(std::int64_t startOffsetMillis, double distance, double width,
                           std::int64_t durationMillis) {
    const double window = static_cast<double>(visibleWindowMillis(durationMillis));
    // A drag of 200 on a width of 400, in a window of 1800 ms, adds 1800 x 0.5 x 0.35 = 315 ms.
    const double moved = static_cast<double>(startOffsetMillis) + window * (distance / width * dragFactor);
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::round(moved)), 0,
                                    std::max<std::int64_t>(0, durationMillis));
}

double peakCentreX(std::int64_t index, std::int64_t peakCount, double width, std::int64_t offsetMillis,
                   std::int64_t durationMillis) {
    const double duration = static_cast<double>(durationMillis);
    const double position =
        durationMillis > 0 ? std::clamp(static_cast<double>(offsetMillis) / duration, 0.0, 1.0) : 0.0;
    const double wholeWidth = width * duration / static_cast<double>(visibleWindowMillis(durationMillis));
    const double perPeak = wholeWidth / static_cast<double>(peakCount);
    return width / 2 - position * wholeWidth + perPeak * static_cast<double>(index) + perPeak / 2;
}

double peakHalfExtent(double peak, double height) {
    if (peak == 0.0) return 0.0;
    // The inner max keeps the upper bound from falling below 3 on strips less than 6 high, as
    // std::clamp needs ordered bounds.
    return std::clamp(0.42 * height * peak, 3.0, std::max(3.0, height / 2));
}

}  // namespace zentrik::waveform_geometry
