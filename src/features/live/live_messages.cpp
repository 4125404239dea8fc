/*
 * Builds the live screen's texts and volume levels from plain values, with no state, keeping both
 * kinds of volume within their limits.
 */
#include "features/live/live_messages.h"

#include "core/domain/minutes_seconds.h"
#include "core/errors.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zentrik {

std::string countInTransitionMessage(std::int64_t bars) {
    return "Count-in: " + std::to_string(bars) + (bars == 1 ? " bar" : " bars");
}

std::string formatPauseCountdown(std::int64_t seconds) {
    return "Pause: " + formatMinutesSeconds(std::chrono::seconds(seconds));
}

AudioCue scaledAudioCue(const AudioCue &cue, double factor) {
    // Works on a copy of the cue's fields, so everything but the volume carries over unchanged.
    auto fields = cue.fields();
    // Halves round away from zero: 75 percent at a factor of 0.5 is 37.5 and becomes 38.
    const auto scaled = std::llround(static_cast<double>(cue.volumePercent()) * factor);
    fields.volumePercent = std::clamp<std::int64_t>(scaled, 0, 100);
    return AudioCue(std::move(fields));
}

std::string startFailureMessage(const std::exception_ptr &error) {
    return "Could not start playback: " + errorText(error);
}

std::string backingTrackWarningMessage(const LinkedAudioFile &file) {
    return "Backing track \"" + file.displayName() + "\" cannot be played: the song will play without it.";
}

double linkedAudioPlaybackVolume(const LinkedAudioFile &file, double songVolumeFactor) {
    // A song factor of 0.8 and a file at 50 percent give 0.4.
    return std::clamp(songVolumeFactor * static_cast<double>(file.volumePercent()) / 100.0, 0.0, 1.0);
}

}  // namespace zentrik
