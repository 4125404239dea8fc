/*
 * Builds domain objects from positional arguments and sets the remaining fields to fixed values.
 * The parts nest: an EndingContent goes into an ending, endings into a loop, and loops, events,
 * patterns and tempo changes into a song through copyWith. The functions are inline so that
 * several test sources can include the header.
 */
#pragma once

// Terse builders of songs for the timing tests: a plain 4/4 song at 100 BPM,
// changed with Song::copyWith, and its parts by their few meaningful fields.

#include "core/domain/song.h"

#include <optional>
#include <string>
#include <vector>

namespace zentrik::testing {

// With no count-in and no loops the song plays exactly endBar bars, the base from which tests
// count. A beat lasts 600 ms.
inline Song plainSong(std::int64_t endBar) {
    return Song({.id = "song",
                 .title = "Song",
                 .createdAt = DateTime{},
                 .startBpm = 100,
                 .beatsPerBar = 4,
                 .beatUnit = 4,
                 .countInBars = 0,
                 .endBar = endBar,
                 .tempoChanges = {},
                 .loops = {},
                 .songEvents = {},
                 .beatPatterns = {}});
}

// The plain song at another tempo, with its tempo changes.
inline Song plainSong(std::int64_t endBar, std::int64_t bpm, std::vector<SongTempoChange> changes = {}) {
    // The tempo has no default, so a call with one argument stays with the overload above.
    return plainSong(endBar).copyWith({.startBpm = bpm, .tempoChanges = std::move(changes)});
}

inline SongTempoChange tempoChange(std::string id, std::int64_t bar, std::int64_t bpm,
                                   std::int64_t beatsPerBar, std::int64_t beatUnit) {
    return SongTempoChange(
        {.id = std::move(id), .barIndex = bar, .bpm = bpm, .beatsPerBar = beatsPerBar, .beatUnit = beatUnit});
}

inline AudioCue toneCue() {
    return AudioCue({.type = AudioCueType::highPulse, .volumePercent = 100});
}

inline SongEvent marker(std::string id, std::int64_t bar, std::string label) {
    return SongEvent(
        {.id = std::move(id), .barIndex = bar, .label = std::move(label), .audioCueBarsBefore = 0});
}

// The cue sounds barsBefore bars ahead of the event; a negative number puts it later.
inline SongEvent cuedEvent(std::string id, std::int64_t bar, std::string label, std::int64_t barsBefore) {
    return SongEvent({.id = std::move(id),
                      .barIndex = bar,
                      .label = std::move(label),
                      .audioCue = toneCue(),
                      .audioCueBarsBefore = barsBefore});
}

// Without a pass the pattern is open to every pass; passes count from 1.
inline SongBarBeatPattern pattern(std::string id, std::int64_t bar, std::vector<AccentLevel> accents,
                                  Subdivision subdivision, std::optional<std::int64_t> pass = std::nullopt) {
    return SongBarBeatPattern({.id = std::move(id),
                               .barIndex = bar,
                               .accents = std::move(accents),
                               .subdivision = subdivision,
                               .repeatPass = pass});
}

// Lets a caller name just the list it needs. Bar numbers inside count from the ending's first bar,
// not the song's.
struct EndingContent {
    std::vector<SongTempoChange> tempoChanges{};
    std::vector<SongEvent> songEvents{};
    std::vector<SongBarBeatPattern> beatPatterns{};
};

// The ending's bars follow the loop's own bars on that pass and replace none of them.
inline SongLoopAlternativeEnding ending(std::string id, std::int64_t pass, std::int64_t length,
                                        EndingContent content = {}) {
    return SongLoopAlternativeEnding({.id = std::move(id),
                                      .repeatPass = pass,
                                      .lengthBars = length,
                                      .tempoChanges = std::move(content.tempoChanges),
                                      .songEvents = std::move(content.songEvents),
                                      .beatPatterns = std::move(content.beatPatterns)});
}

// The repeats come on top of the first pass: 2 plays the bars three times, 0 once. The start and
// end bars are both included.
inline SongLoop loop(std::string id, std::int64_t start, std::int64_t end, std::int64_t repeats,
                     std::vector<SongLoopAlternativeEnding> endings = {}) {
    return SongLoop({.id = std::move(id),
                     .startBar = start,
                     .endBar = end,
                     .repeatCount = repeats,
                     .alternativeEndings = std::move(endings)});
}

}  // namespace zentrik::testing
