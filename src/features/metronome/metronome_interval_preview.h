#pragma once

// What interval training will do during the first five intervals, as the
// metronome screen previews it before playback.

#include "core/domain/interval_settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentrik {

struct MetronomeIntervalPreviewItem {
    std::string title;
    std::string detail;
    bool operator==(const MetronomeIntervalPreviewItem &) const = default;
};

class MetronomeIntervalPreviewBuilder {
public:
    static constexpr int previewedIntervals = 5;

    // One row per interval that ends within the first five ("Interval 2",
    // "After 02:00 • Change to 130 BPM"), each tempo computed from `bpm` and
    // kept within 20..320; then a "Stop playback" row when the maximum
    // duration ends at or before the fifth interval's end.
    std::vector<MetronomeIntervalPreviewItem> build(std::int64_t bpm, const IntervalSettings &settings) const;
};

}  // namespace zentrik
