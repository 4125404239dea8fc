#pragma once

// Parts of the songs that the benchmarks build.

#include "core/domain/song.h"

#include <cstdint>
#include <string>

namespace zentrik::bench {

// A mid pulse at 80 %.
AudioCue tone();

// Two bars after pass `pass`: a tempo and meter change on its second bar and
// a cued marker on its first.
SongLoopAlternativeEnding twoBarEnding(const std::string &id, std::int64_t pass);

// About 100 notation bars (a pop song), a 1-bar count-in, three tempo
// changes, two loops with alternative endings, six cued section markers and
// an accent pattern every 8 bars: some 120 playback bars. Song n has the id
// "song-<n>".
Song realisticSong(int n);

}  // namespace zentrik::bench
