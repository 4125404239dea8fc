#pragma once

#include "features/songs/song_editor_texts.h"

#include "core/domain/audio_cue.h"
#include "core/domain/setlist.h"
#include "core/domain/song.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentrik {

// The texts the setlist screens show for records.

// "0 songs", "1 song", "2 songs": every item counts, played or not.
std::string songCountText(std::size_t itemCount);

// "<start bpm> BPM · <beats per bar>/<beat unit>", as the songs list shows a song.
std::string songSubtitle(const Song &song);

// Whole minutes and the remaining seconds, each padded to two digits:
// 45 -> "00:45", 90 -> "01:30", 3600 -> "60:00".
std::string formatPauseTimer(std::int64_t seconds);

// "Count-in bars", "Pause timer", "Manual wait", "Audio cue".
std::string transitionStepTypeLabel(SetlistTransitionStepType type);

// "Voice: <text>", "Custom file: <name, else path>", the tone's label, or
// "No audio cue".
std::string audioCueSummary(const std::optional<AudioCue> &cue);

// A step tile's subtitle: "<n> bars", the pause as mm:ss, "Wait for manual
// continue", or the cue's summary.
std::string transitionStepSubtitle(const SetlistTransitionStep &step);

}  // namespace zentrik
