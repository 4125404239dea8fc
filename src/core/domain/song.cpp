/*
 * Derives a changed copy of a song, leaving the original untouched.
 */
#include "core/domain/song.h"

#include "core/domain/copy_with.h"

namespace zentrik {

Song Song::copyWith(SongChanges changes) const {
    Fields fields = _fields;
    replaceIfGiven(fields.title, changes.title);
    replaceIfGiven(fields.startBpm, changes.startBpm);
    replaceIfGiven(fields.beatsPerBar, changes.beatsPerBar);
    replaceIfGiven(fields.beatUnit, changes.beatUnit);
    replaceIfGiven(fields.countInBars, changes.countInBars);
    replaceIfGiven(fields.endBar, changes.endBar);
    // Each list is replaced whole, never merged: an empty list that is given removes all entries,
    // while an omitted one keeps them.
    replaceIfGiven(fields.tempoChanges, changes.tempoChanges);
    replaceIfGiven(fields.loops, changes.loops);
    replaceIfGiven(fields.songEvents, changes.songEvents);
    replaceIfGiven(fields.beatPatterns, changes.beatPatterns);
    // Only the flag can remove the audio, as an empty optional means "keep".
    replaceOrClear(fields.linkedAudio, changes.linkedAudio, changes.clearLinkedAudio);
    return Song(std::move(fields));
}

}  // namespace zentrik
