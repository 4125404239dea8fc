/*
 * Checks a whole song before it is written and throws at the first broken rule. The order carries
 * meaning: the end bar is validated before the lists that use it as their upper limit, and each
 * loop is validated before the loops are compared with each other and their unrolled length is
 * counted. Tempo changes and events inside alternative endings go through the same checks as the
 * song's own, with the ending's length in place of the song's end bar. Cue rules come from
 * SetlistWriteValidator.
 */
#include "core/validation/song_write_validator.h"

#include "core/domain/song_playback_length.h"
#include "core/errors.h"
#include "core/validation/setlist_write_validator.h"

#include <algorithm>
#include <limits>
#include <set>

namespace zentrik {

void SongWriteValidator::validate(const Song &song) const {
    requireText("Song.title", song.title(), "Song.title must not be empty.");
    requireInRange("Song.startBpm", song.startBpm(), minBpm, maxBpm);
    requireInRange("Song.beatsPerBar", song.beatsPerBar(), minBeatsPerBar, maxBeatsPerBar);
    requireBeatUnit(song.beatUnit(), "Song.beatUnit");
    requireMinimum("Song.countInBars", song.countInBars(), 0);
    requireMinimum("Song.endBar", song.endBar(), 1);
    for (const auto &change : song.tempoChanges())
        _validateTempoChange("SongTempoChange", change, song.endBar());
    for (const auto &loop : song.loops()) _validateLoop(loop, song.endBar());
    // The overlap check compares neighbours only, so it needs the loops by start bar, whatever
    // order the song stores them in.
    _validateLoopOverlaps(loopsInPlaybackOrder(song));
    // Runs after the loop checks, so the count works on bar ranges and repeat counts that have
    // already passed.
    _validatePlaybackLength(song);
    for (const auto &event : song.songEvents()) _validateEvent("SongEvent", event, song.endBar());

    // Sorts a copy, made once for all patterns. The sort must be stable: changes on one bar have
    // to keep their list order for the later one to win in _beatsPerBarAtBar.
    std::vector<SongTempoChange> changesByBar = song.tempoChanges();
    std::stable_sort(changesByBar.begin(), changesByBar.end(),
                     [](const auto &a, const auto &b) { return a.barIndex() < b.barIndex(); });
    for (const auto &pattern : song.beatPatterns()) _validateBeatPattern(pattern, song, changesByBar);

    if (song.linkedAudio()) _validateLinkedAudio(*song.linkedAudio());
}

// The prefix makes the error name the owner, as in "SongTempoChange.bpm" or
// "SongLoopAlternativeEnding.tempoChanges.bpm". The last bar must use the same numbering as the
// change: song bars for a song, bars of the ending for an ending.
void SongWriteValidator::_validateTempoChange(const std::string &prefix, const SongTempoChange &change,
                                              std::int64_t lastBar) {
    requireInRange(prefix + ".barIndex", change.barIndex(), 1, lastBar);
    requireInRange(prefix + ".bpm", change.bpm(), minBpm, maxBpm);
    requireInRange(prefix + ".beatsPerBar", change.beatsPerBar(), minBeatsPerBar, maxBeatsPerBar);
    requireBeatUnit(change.beatUnit(), prefix + ".beatUnit");
}

void SongWriteValidator::_validateEvent(const std::string &prefix, const SongEvent &event,
                                        std::int64_t lastBar) {
    requireInRange(prefix + ".barIndex", event.barIndex(), 1, lastBar);
    // Checked even for an event without a cue, so a negative distance is refused either way.
    requireMinimum(prefix + ".audioCueBarsBefore", event.audioCueBarsBefore(), 0);
    if (event.audioCue()) SetlistWriteValidator::_validateAudioCue(*event.audioCue());
}

void SongWriteValidator::_validateLoop(const SongLoop &loop, std::int64_t songEndBar) {
    requireInRange("SongLoop.startBar", loop.startBar(), 1, songEndBar);
    requireInRange("SongLoop.endBar", loop.endBar(), 1, songEndBar);
    // Equal bars pass and make a loop of one bar.
    if (loop.startBar() > loop.endBar()) {
        throw InvalidArgumentError(loop.startBar(), "SongLoop.startBar",
                                   "SongLoop.startBar must be less than or equal to SongLoop.endBar.");
    }
    requireMinimum("SongLoop.repeatCount", loop.repeatCount(), 1);
    _validateAlternativeEndings(loop);
}

void SongWriteValidator::_validateAlternativeEndings(const SongLoop &loop) {
    // repeatCount is at least 1 here; an absurd count must not overflow.
    constexpr std::int64_t maxCount = std::numeric_limits<std::int64_t>::max();
    // The repeats come on top of the first pass: a repeat count of 2 makes 3 passes, so endings
    // may name passes 1 to 3.
    const std::int64_t passes = loop.repeatCount() == maxCount ? maxCount : loop.repeatCount() + 1;
    std::set<std::int64_t> usedPasses;
    for (const auto &ending : loop.alternativeEndings()) {
        requireInRange("SongLoopAlternativeEnding.repeatPass", ending.repeatPass(), 1, passes);
        // The insert reports false for a pass that is already in the set, so a second ending on
        // pass 1 fails here. Passes without an ending are fine.
        if (!usedPasses.insert(ending.repeatPass()).second) {
            throw InvalidArgumentError("SongLoopAlternativeEnding.repeatPass must be unique per loop.");
        }
        requireMinimum("SongLoopAlternativeEnding.lengthBars", ending.lengthBars(), 1);
        // Bars inside an ending count from 1 again: in an ending of 2 bars, a change at bar 3 is
        // refused however long the song is.
        for (const auto &change : ending.tempoChanges()) {
            _validateTempoChange("SongLoopAlternativeEnding.tempoChanges", change, ending.lengthBars());
        }
        for (const auto &event : ending.songEvents()) {
            _validateEvent("SongLoopAlternativeEnding.songEvents", event, ending.lengthBars());
        }
        // Only the bar: an ending's patterns apply whatever their pass and accent count.
        for (const auto &pattern : ending.beatPatterns()) {
            requireInRange("SongLoopAlternativeEnding.beatPatterns.barIndex", pattern.barIndex(), 1,
                           ending.lengthBars());
        }
    }
}

// Neighbours are enough because the loops are sorted and each ends at or after its start: a loop
// that starts after the previous one ends also starts after all earlier ones end. A list of one
// loop or none passes without a comparison.
void SongWriteValidator::_validateLoopOverlaps(const std::vector<SongLoop> &loops) {
    for (std::size_t i = 1; i < loops.size(); ++i) {
        const SongLoop &a = loops[i - 1];
        const SongLoop &b = loops[i];
        // Both ends are inclusive, so 1-4 and 5-8 pass, while 1-4 and 4-8 share bar 4 and fail.
        if (b.startBar() > a.endBar()) continue;
        const auto range = [](const SongLoop &loop) {
            // Leaves the bracket open; the message below closes it after each range.
            return loop.id() + " (" + std::to_string(loop.startBar()) + "-" + std::to_string(loop.endBar());
        };
        throw InvalidArgumentError("Song loops must not overlap: " + range(a) + ") and " + range(b) + ").");
    }
}

// A typo such as a repeat count of 100000000 would otherwise unroll into a
// beat map that exhausts memory at every save and every later database open.
void SongWriteValidator::_validatePlaybackLength(const Song &song) {
    const std::int64_t bars = countPlaybackBars(song);
    // A song that unrolls to exactly the limit is still accepted.
    if (bars <= maxPlaybackBars) return;
    throw InvalidArgumentError(
        bars, "Song.loops", "must unroll to at most " + std::to_string(maxPlaybackBars) + " playback bars");
}

void SongWriteValidator::_validateBeatPattern(const SongBarBeatPattern &pattern, const Song &song,
                                              const std::vector<SongTempoChange> &changesByBar) {
    requireInRange("SongBarBeatPattern.barIndex", pattern.barIndex(), 1, song.endBar());
    if (pattern.repeatPass()) requireMinimum("SongBarBeatPattern.repeatPass", *pattern.repeatPass(), 1);
    const auto accents = static_cast<std::int64_t>(pattern.accents().size());
    // The limit is the meter at the pattern's own bar. If a song in 4 changes to 3 at bar 5, then
    // 4 accents pass at bar 4 but fail at bar 5.
    if (accents > _beatsPerBarAtBar(song.beatsPerBar(), changesByBar, pattern.barIndex())) {
        throw InvalidArgumentError(accents, "SongBarBeatPattern.accents",
                                   "SongBarBeatPattern.accents must not exceed beats per bar at bar " +
                                       std::to_string(pattern.barIndex()) + ".");
    }
}

// Each change up to the bar overwrites the one before, starting from the song's own value. With 4
// at the start, 3 from bar 5 and 6 from bar 9, bar 7 gives 3. Stopping at the first later change
// is correct only for a sorted list; in an unsorted one it could skip a change that applies.
std::int64_t SongWriteValidator::_beatsPerBarAtBar(std::int64_t songBeatsPerBar,
                                                   const std::vector<SongTempoChange> &changesByBar,
                                                   std::int64_t barIndex) {
    std::int64_t beatsPerBar = songBeatsPerBar;
    for (const auto &change : changesByBar) {
        if (change.barIndex() > barIndex) break;
        beatsPerBar = change.beatsPerBar();
    }
    return beatsPerBar;
}

// Looks at the stored values alone and does not open the file. An offset of zero is valid, and no
// upper limit is set for it.
void SongWriteValidator::_validateLinkedAudio(const LinkedAudioFile &file) {
    requireText("LinkedAudioFile.filePath", file.filePath(), "Linked audio requires a file path.");
    requireText("LinkedAudioFile.displayName", file.displayName(), "Linked audio requires a display name.");
    requireMinimum("LinkedAudioFile.offsetMilliseconds", file.offsetMillis(), 0);
    requireInRange("LinkedAudioFile.volumePercent", file.volumePercent(), minVolumePercent, maxVolumePercent);
}

}  // namespace zentrik
