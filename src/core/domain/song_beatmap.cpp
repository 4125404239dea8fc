/*
 * Keeps the bars of a song in playing order and looks them up by playback bar. The constructor
 * enforces numbering from 1 without gaps, and the lookup relies on it to index directly.
 */
#include "core/domain/song_beatmap.h"

#include "core/errors.h"

#include <algorithm>
#include <string>

namespace zentrik {

// Throws at the first entry out of sequence: bars 1, 2, 4 fail at the third, where 3 is expected.
// An empty list passes.
SongBeatmap::SongBeatmap(std::vector<SongBeatmapEntry> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto expected = static_cast<std::int64_t>(i) + 1;
        if (entries[i].playbackBarIndex() != expected) {
            throw InvalidArgumentError(
                "Beatmap entries must be sequential from 1..n. Expected playback bar " +
                std::to_string(expected) + ", got " + std::to_string(entries[i].playbackBarIndex()) + ".");
        }
    }
    _entries = std::make_shared<const std::vector<SongBeatmapEntry>>(std::move(entries));
}

const SongBeatmapEntry &SongBeatmap::entryForPlaybackBar(std::int64_t playbackBarIndex) const {
    if (playbackBarIndex < 1 || playbackBarIndex > static_cast<std::int64_t>(_entries->size())) {
        throw StateError("Beatmap entry not found for playback bar " + std::to_string(playbackBarIndex) +
                         ".");
    }
    // Bars count from 1 and the vector from 0, so bar 1 is element 0.
    return (*_entries)[static_cast<std::size_t>(playbackBarIndex - 1)];
}

std::int64_t SongBeatmap::countInBarCount() const {
    return std::count_if(_entries->begin(), _entries->end(),
                         [](const auto &entry) { return entry.barKind() == SongBeatmapBarKind::countIn; });
}

// Throws when the beatmap is empty or holds only count-in bars.
const SongBeatmapEntry &SongBeatmap::firstSongEntry() const {
    const auto found = std::find_if(_entries->begin(), _entries->end(), [](const auto &entry) {
        return entry.barKind() != SongBeatmapBarKind::countIn;
    });
    if (found == _entries->end()) throw StateError("Beatmap has no song entries.");
    return *found;
}

SongBeatmap SongBeatmap::withoutCountIn() const {
    if (countInBarCount() == 0) return *this;
    std::vector<SongBeatmapEntry> kept;
    kept.reserve(_entries->size());
    for (const auto &entry : *_entries) {
        if (entry.barKind() == SongBeatmapBarKind::countIn) continue;
        auto fields = entry.fields();
        // Renumbers from 1, or the constructor would reject the result: after two count-in bars,
        // playback bar 3 becomes 1. If every bar is count-in, the result is empty.
        fields.playbackBarIndex = static_cast<std::int64_t>(kept.size()) + 1;
        kept.emplace_back(std::move(fields));
    }
    return SongBeatmap(std::move(kept));
}

}  // namespace zentrik
