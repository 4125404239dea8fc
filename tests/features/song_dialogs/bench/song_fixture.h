#pragma once

#include "core/domain/song.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace zentrik::testing {

// A song in 4/4 at 120 BPM with the given end bar and tempo changes, nothing else.
inline Song dialogTestSong(std::int64_t endBar, std::vector<SongTempoChange> changes = {}) {
    return Song({.id = "s",
                 .title = "S",
                 .createdAt = {},
                 .startBpm = 120,
                 .beatsPerBar = 4,
                 .beatUnit = 4,
                 .countInBars = 0,
                 .endBar = endBar,
                 .tempoChanges = std::move(changes),
                 .loops = {},
                 .songEvents = {},
                 .beatPatterns = {}});
}

}  // namespace zentrik::testing
