#pragma once

#include "core/domain/song.h"
#include "core/validation/validation_helpers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentrik {

// Guards every write of a song: its own fields, then its tempo changes, loops
// (with their alternative endings), the loops' overlap and unrolled length,
// events, beat patterns and linked audio, each list in stored order. Raises
// the first failing rule's InvalidArgumentError.
class SongWriteValidator : public ValidationHelpers {
public:
    void validate(const Song &song) const;

private:
    static void _validateTempoChange(const std::string &prefix, const SongTempoChange &change,
                                     std::int64_t lastBar);
    static void _validateEvent(const std::string &prefix, const SongEvent &event, std::int64_t lastBar);
    static void _validateLoop(const SongLoop &loop, std::int64_t songEndBar);
    static void _validateAlternativeEndings(const SongLoop &loop);
    // The loops sorted by start bar.
    static void _validateLoopOverlaps(const std::vector<SongLoop> &loops);
    static void _validatePlaybackLength(const Song &song);
    static void _validateBeatPattern(const SongBarBeatPattern &pattern, const Song &song,
                                     const std::vector<SongTempoChange> &changesByBar);
    // The beats per bar in force at a notation bar by the song's own tempo
    // changes (sorted by bar, in list order within a bar: the later one wins).
    static std::int64_t _beatsPerBarAtBar(std::int64_t songBeatsPerBar,
                                          const std::vector<SongTempoChange> &changesByBar,
                                          std::int64_t barIndex);
    static void _validateLinkedAudio(const LinkedAudioFile &file);
};

}  // namespace zentrik
