/*
 * Builds benchmark songs from their arguments alone, with no clock or random source, so the same
 * number gives the same song in each run. The song builder fills its tempo changes, events and
 * patterns first, then moves them into the song together with two loops, whose endings come from
 * the shared ending helper. Ids grow by suffix from the song's id, which keeps the parts of one
 * song distinct.
 */
#include "sample_songs.h"

namespace zentrik::bench {

AudioCue tone() {
    return AudioCue({.type = AudioCueType::midPulse, .volumePercent = 80});
}

SongLoopAlternativeEnding twoBarEnding(const std::string &id, std::int64_t pass) {
    // The suffixes extend the ending's own id, so "song-0-l1-a1" holds "song-0-l1-a1-t" and
    // "song-0-l1-a1-e".
    return SongLoopAlternativeEnding(
        {.id = id,
         .repeatPass = pass,
         .lengthBars = 2,
         .tempoChanges = {SongTempoChange(
             {.id = id + "-t", .barIndex = 2, .bpm = 96, .beatsPerBar = 3, .beatUnit = 4})},
         .songEvents = {SongEvent({.id = id + "-e",
                                   .barIndex = 1,
                                   .label = "Ending",
                                   .audioCue = tone(),
                                   .audioCueBarsBefore = 1})},
         .beatPatterns = {}});
}

namespace {

// Every third cue spoken.
AudioCue cue(std::int64_t i) {
    // For the six events, i = 0 and 3 are spoken and the other four get the pulse.
    if (i % 3 == 0)
        return AudioCue({.type = AudioCueType::voice, .voiceText = "Section", .volumePercent = 90});
    return tone();
}

}  // namespace

Song realisticSong(int n) {
    const std::string id = "song-" + std::to_string(n);
    // Gives 90 to 109 for n from 0 up, so the fixed positions below, the last at bar 81, stay
    // inside the song.
    const std::int64_t endBar = 90 + n % 20;
    std::vector<SongTempoChange> changes;
    // Integer division makes the tempos 104, 112 and 120; the change at bar 49 also switches to
    // three beats, and the one at 81 returns to four.
    for (std::int64_t bar : {17, 49, 81})
        changes.push_back(SongTempoChange({.id = id + "-t" + std::to_string(bar),
                                           .barIndex = bar,
                                           .bpm = 100 + bar / 4,
                                           .beatsPerBar = bar == 49 ? 3 : 4,
                                           .beatUnit = 4}));
    std::vector<SongEvent> events;
    // Sixteen bars apart: bars 1, 17, 33, 49, 65 and 81.
    for (std::int64_t i = 0; i < 6; ++i)
        events.push_back(SongEvent({.id = id + "-e" + std::to_string(i),
                                    .barIndex = 1 + i * 16,
                                    .label = "Part " + std::to_string(i + 1),
                                    .audioCue = cue(i),
                                    .audioCueBarsBefore = 1}));
    std::vector<SongBarBeatPattern> patterns;
    // The count follows the length: 12 patterns for 90 bars (the last at 89), 14 for 109 (the last
    // at 105).
    for (std::int64_t bar = 1; bar <= endBar; bar += 8)
        patterns.push_back(SongBarBeatPattern(
            {.id = id + "-p" + std::to_string(bar),
             .barIndex = bar,
             .accents = {AccentLevel::high, AccentLevel::normal, AccentLevel::low, AccentLevel::normal},
             .subdivision = Subdivision::two}));
    // The second loop repeats twice and has an ending for each of passes 1 and 2.
    return Song({.id = id,
                 .title = "Song " + std::to_string(n),
                 .createdAt = DateTime(std::chrono::seconds(1700000000 + n)),
                 .startBpm = 100 + n % 60,
                 .beatsPerBar = 4,
                 .beatUnit = 4,
                 .countInBars = 1,
                 .endBar = endBar,
                 .tempoChanges = std::move(changes),
                 .loops = {SongLoop({.id = id + "-l1",
                                     .startBar = 9,
                                     .endBar = 16,
                                     .repeatCount = 1,
                                     .alternativeEndings = {twoBarEnding(id + "-l1-a1", 1)}}),
                           SongLoop({.id = id + "-l2",
                                     .startBar = 57,
                                     .endBar = 64,
                                     .repeatCount = 2,
                                     .alternativeEndings = {twoBarEnding(id + "-l2-a1", 1),
                                                            twoBarEnding(id + "-l2-a2", 2)}})},
                 .songEvents = std::move(events),
                 .beatPatterns = std::move(patterns)});
}

}  // namespace zentrik::bench
