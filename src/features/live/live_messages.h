#pragma once

// The texts and levels the live controller derives from numbers.

#include "core/domain/audio_cue.h"
#include "core/domain/linked_audio_file.h"

#include <cstdint>
#include <exception>
#include <string>

namespace zentrik {

inline constexpr const char *setlistCompleteMessage = "Setlist complete";
inline constexpr const char *noPlayableSongsMessage = "No playable songs in setlist";
inline constexpr const char *startCancelledMessage = "Start cancelled.";

// "Count-in: 1 bar", "Count-in: 3 bars".
std::string countInTransitionMessage(std::int64_t bars);
// "Pause: 01:05" for 65 s; minutes grow past two digits ("Pause: 100:00").
std::string formatPauseCountdown(std::int64_t seconds);
// The cue at round(volume × factor) percent, limited to 0..100.
AudioCue scaledAudioCue(const AudioCue &cue, double factor);
// "Could not start playback: " and the error's text.
std::string startFailureMessage(const std::exception_ptr &error);
// The warning before Play when the song's backing track cannot be loaded.
std::string backingTrackWarningMessage(const LinkedAudioFile &file);
// The backing track's volume: the mixer's song factor times the file's own, limited to 0..1.
double linkedAudioPlaybackVolume(const LinkedAudioFile &file, double songVolumeFactor);

}  // namespace zentrik
