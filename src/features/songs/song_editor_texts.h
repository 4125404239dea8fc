#pragma once

// The texts the songs list and the song editor's sections show for records:
// pure functions of the records, so that every wording is tested here.

#include "core/domain/song.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

// "<bpm> BPM · <beats per bar>/<beat unit>", as in "120 BPM · 4/4".
std::string tempoMeterText(std::int64_t bpm, std::int64_t beatsPerBar, std::int64_t beatUnit);

// One tile of the tempo-map view: a segment of the tempo map.
struct TempoMapTile {
    std::int64_t startBar;
    std::string title;     // "Bars 1-16"
    std::string subtitle;  // "120 BPM · 4/4"
    // The tempo change the tile's menu edits and deletes: the first of the
    // sorted changes at the segment's first bar. None: the tile has no menu.
    std::optional<SongTempoChange> change;
};

// The tempo-map view of a song: its tiles, or, when the tempo map is
// rejected (end bar below 1, a change outside the song), only the text
// "Tempo map unavailable: " and the error's text.
struct TempoMapView {
    std::vector<TempoMapTile> tiles;
    std::optional<std::string> unavailableText;
};

// `sortedChanges` are the song's tempo changes sorted by bar.
TempoMapView tempoMapView(const Song &song, const std::vector<SongTempoChange> &sortedChanges);

// A copy of the records ordered by their bar (loops by start bar); records at
// one bar keep their list order.
template <typename Record>
std::vector<Record> sortedByBar(std::vector<Record> records) {
    std::stable_sort(records.begin(), records.end(), [](const Record &a, const Record &b) {
        if constexpr (std::is_same_v<Record, SongLoop>) {
            return a.startBar() < b.startBar();
        } else {
            return a.barIndex() < b.barIndex();
        }
    });
    return records;
}

// "Bars 9-16"
std::string loopTileTitle(const SongLoop &loop);
// "2 repeats", then " · 1 alternative endings" when it has endings.
std::string loopTileSubtitle(const SongLoop &loop);
// "Chorus · Bar 17"
std::string songEventTileTitle(const SongEvent &event);
// "No audio cue", or the cue type's label, " · ", and "<n> bars before".
std::string songEventSubtitle(const SongEvent &event);
// "Bar 5"
std::string beatPatternTileTitle(const SongBarBeatPattern &pattern);
// "+1 subdivision · H N N N", then " · Pass 2" when it has a repeat pass.
std::string beatPatternSubtitle(const SongBarBeatPattern &pattern);

// "High pulse", "Custom file", …
std::string_view audioCueTypeLabel(AudioCueType type);
// "H", "N", "L", "M".
std::string_view accentShortLabel(AccentLevel level);

// The first ending of the given pass, or none.
std::optional<SongLoopAlternativeEnding> existingEndingForPass(
    const std::vector<SongLoopAlternativeEnding> &endings, std::int64_t pass);

// The name dialog's submitted text trimmed, or none when that is empty.
std::optional<std::string> songNameFromInput(std::string_view text);
// "Delete "<title>"? This cannot be undone."
std::string deleteSongQuestion(std::string_view title);

}  // namespace zentrik
