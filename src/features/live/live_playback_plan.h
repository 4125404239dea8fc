#pragma once

// What a live start plays, built fresh for every start: one song with its
// stored beat map, or a setlist flattened into segments (each transition step
// of an item a segment of its own, ahead of the item's song).

#include "core/domain/audio_cue.h"
#include "core/domain/song.h"
#include "core/domain/song_beatmap.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zentrik {

struct SongPlaybackPlan {
    Song song;
    SongBeatmap beatmap;  // the stored beat map, count-in bars included
    bool playLinkedAudio;
};

// Every segment carries the item's stored song title and its 1-based number
// among the playable items.
struct SetlistCountInSegment {
    std::string title;
    std::int64_t songIndex;
    // The count-in bars and, last, a copy of the song's first bar that marks
    // where the song begins.
    SongBeatmap beatmap;
};
struct SetlistWaitSegment {
    std::string title;
    std::int64_t songIndex;
    std::int64_t seconds;
};
struct SetlistManualSegment {
    std::string title;
    std::int64_t songIndex;
};
struct SetlistAudioCueSegment {
    std::string title;
    std::int64_t songIndex;
    AudioCue audioCue;
};
struct SetlistSongSegment {
    Song song;
    std::string title;
    std::int64_t songIndex;
    SongBeatmap beatmap;  // without the song's own count-in bars
    bool playLinkedAudio;
};

using SetlistPlaybackSegment = std::variant<SetlistCountInSegment, SetlistWaitSegment, SetlistManualSegment,
                                            SetlistAudioCueSegment, SetlistSongSegment>;

inline const std::string &segmentTitle(const SetlistPlaybackSegment &segment) {
    return std::visit([](const auto &kind) -> const std::string & { return kind.title; }, segment);
}
inline std::int64_t segmentSongIndex(const SetlistPlaybackSegment &segment) {
    return std::visit([](const auto &kind) { return kind.songIndex; }, segment);
}

struct SetlistPlaybackPlan {
    std::vector<SetlistPlaybackSegment> segments;
    std::int64_t totalSongs = 0;  // the number of playable items
};

}  // namespace zentrik
