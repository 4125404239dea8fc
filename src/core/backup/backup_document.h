#pragma once

#include "core/domain/metronome_preset.h"
#include "core/domain/setlist.h"
#include "core/domain/song.h"

#include <vector>

namespace zentrik {

// What a backup holds: the whole library, in the order of the document.
struct BackupDocument {
    std::vector<Song> songs;
    std::vector<Setlist> setlists;
    std::vector<MetronomePreset> presets;
};

}  // namespace zentrik
