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

}  // namespace zentrik::bench
