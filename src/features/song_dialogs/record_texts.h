#pragma once

// The texts the song editor shows for records, shared by its lists and the
// dialogs: pure functions of the records.

#include "core/domain/song.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik {

// "<bpm> BPM · <beats per bar>/<beat unit>", as in "120 BPM · 4/4".
std::string tempoMeterText(std::int64_t bpm, std::int64_t beatsPerBar, std::int64_t beatUnit);
// "Chorus · Bar 17"
std::string songEventTileTitle(const SongEvent &event);
// "No audio cue", or the cue type's label, " · ", and "<n> bars before".
std::string songEventSubtitle(const SongEvent &event);
// "Bar 5"
std::string beatPatternTileTitle(const SongBarBeatPattern &pattern);
// "+1 subdivision · H N N N", then " · Pass 2" when it has a repeat pass.
std::string beatPatternSubtitle(const SongBarBeatPattern &pattern);
// "High pulse", "Custom file", …
std::string_view audioCueTypeLabel(AudioCueType type);
// "H", "N", "L", "M".
std::string_view accentShortLabel(AccentLevel level);

}  // namespace zentrik
