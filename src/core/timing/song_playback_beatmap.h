#pragma once

// Builds a song's beat map: its playback order bar by bar, with the tempo,
// meter, pattern, events and cue triggers of every played bar. Stored with the
// song after each save and at every database open, and built afresh by the
// export, so it must stay fast.

#include "core/domain/song.h"
#include "core/domain/song_beatmap.h"

namespace zentrik {

class SongPlaybackBeatmapBuilder {
public:
    // A pure function of the song: count-in bars, then the notation bars with
    // every loop unrolled pass by pass and each alternative ending after its
    // pass. Checks nothing else of the song and numbers any input consistently,
    // but throws InvalidArgumentError ("Song.loops") for a song that unrolls to
    // more playback bars than the write validator allows, before building any.
    SongBeatmap build(const Song &song) const;
};

}  // namespace zentrik
