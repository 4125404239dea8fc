#include "features/live/live_messages.h"

#include <algorithm>
#include <cmath>

namespace zentrik {
namespace {

std::string twoDigits(std::int64_t value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}

}  // namespace

std::string countInTransitionMessage(std::int64_t bars) {
    return "Count-in: " + std::to_string(bars) + (bars == 1 ? " bar" : " bars");
}

std::string formatPauseCountdown(std::int64_t seconds) {
    return "Pause: " + twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

AudioCue scaledAudioCue(const AudioCue &cue, double factor) {
    auto fields = cue.fields();
    const auto scaled = std::llround(static_cast<double>(cue.volumePercent()) * factor);
    fields.volumePercent = std::clamp<std::int64_t>(scaled, 0, 100);
    return AudioCue(std::move(fields));
}

double linkedAudioPlaybackVolume(const LinkedAudioFile &file, double songVolumeFactor) {
    return std::clamp(songVolumeFactor * static_cast<double>(file.volumePercent()) / 100.0, 0.0, 1.0);
}

}  // namespace zentrik
