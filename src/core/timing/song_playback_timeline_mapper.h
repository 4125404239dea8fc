#pragma once

// Where playback bars fall in time: the time from the start of a beat map to a
// playback bar, and the length of the whole beat map.

#include "core/domain/song_beatmap.h"

#include <chrono>
#include <cstdint>

namespace zentrik {

class SongPlaybackTimelineMapper {
public:
    // From the start of playback bar 1 to the start of `playbackBarIndex`: the
    // sum of the bars before it, each its rounded beat times its beats per bar.
    // Zero at bar 1 or below; past the end, the whole beat map. Throws
    // InvalidArgumentError for an entry whose tempo or beat unit is below 1.
    std::chrono::microseconds calculateBeatmapElapsedAtPlaybackBar(const SongBeatmap &beatmap,
                                                                   std::int64_t playbackBarIndex) const;

    std::chrono::microseconds calculateBeatmapDuration(const SongBeatmap &beatmap) const;
};

}  // namespace zentrik
