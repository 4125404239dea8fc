/*
 * Sums bar durations over the entries of a beat map, in order, to place a playback bar in time.
 * The total length is the same sum asked for one bar past the last entry, so both answers round
 * alike.
 */
#include "core/timing/song_playback_timeline_mapper.h"

#include "core/timing/beat_duration.h"

#include <algorithm>

namespace zentrik {

std::chrono::microseconds SongPlaybackTimelineMapper::calculateBeatmapElapsedAtPlaybackBar(
    const SongBeatmap &beatmap, std::int64_t playbackBarIndex) const {
    const auto &entries = beatmap.entries();
    const auto entryCount = static_cast<std::int64_t>(entries.size());
    // Playback bars count from 1 and entries from 0, so bar 3 has entries 0 and 1 before it. The
    // cap at the entry count keeps the index inside the list.
    const auto barsBefore = playbackBarIndex <= 1 ? 0 : std::min(playbackBarIndex - 1, entryCount);
    std::chrono::microseconds elapsed{0};
    for (std::int64_t i = 0; i < barsBefore; ++i) {
        const auto &entry = entries[static_cast<std::size_t>(i)];
        elapsed += barDuration(entry.bpm(), entry.beatsPerBar(), entry.beatUnit());
    }
    return elapsed;
}

std::chrono::microseconds SongPlaybackTimelineMapper::calculateBeatmapDuration(
    const SongBeatmap &beatmap) const {
    return calculateBeatmapElapsedAtPlaybackBar(beatmap,
                                                static_cast<std::int64_t>(beatmap.entries().size()) + 1);
}

}  // namespace zentrik
