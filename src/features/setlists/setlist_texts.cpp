/*
 * Composes the English texts that the setlist screens show, without keeping any state. For a step
 * tile, transitionStepSubtitle chooses by step type and passes pauses on to formatPauseTimer and
 * cues to audioCueSummary.
 */
#include "features/setlists/setlist_texts.h"

#include <cstdio>

namespace zentrik {

std::string songCountText(std::size_t itemCount) {
    return std::to_string(itemCount) + (itemCount == 1 ? " song" : " songs");
}

std::string songSubtitle(const Song &song) {
    return std::to_string(song.startBpm()) + " BPM \u00b7 " + std::to_string(song.beatsPerBar()) + "/" +
           std::to_string(song.beatUnit());
}

std::string formatPauseTimer(std::int64_t seconds) {
    // Two 64-bit numbers of up to 20 characters each, the colon and the terminator need at most 42
    // bytes.
    char text[48];
    // The width of two is a minimum, so long pauses keep all their minutes: 6000 seconds gives
    // "100:00". The casts match %lld on platforms where int64_t is a plain long.
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

std::string transitionStepTypeLabel(SetlistTransitionStepType type) {
    switch (type) {
        case SetlistTransitionStepType::countInBars:
            return "Count-in bars";
        case SetlistTransitionStepType::pauseTimer:
            return "Pause timer";
        case SetlistTransitionStepType::manual:
            return "Manual wait";
        case SetlistTransitionStepType::audio:
            return "Audio cue";
    }
    return {};
}

std::string audioCueSummary(const std::optional<AudioCue> &cue) {
    if (!cue) return "No audio cue";
    switch (cue->type()) {
        case AudioCueType::voice:
            return "Voice: " + cue->voiceText().value_or("");
        case AudioCueType::customFile:
            return "Custom file: " +
                   cue->customFileDisplayName().value_or(cue->customFilePath().value_or(""));
        // The remaining cue types carry no text or file to show, so their label is enough.
        default:
            return std::string(audioCueTypeLabel(cue->type()));
    }
}

// The step's value has a different unit for each type: 90 reads as "90 bars" for a count-in but as
// "01:30" for a pause. Manual and audio steps ignore it.
std::string transitionStepSubtitle(const SetlistTransitionStep &step) {
    switch (step.type()) {
        case SetlistTransitionStepType::countInBars:
            return std::to_string(step.value()) + " bars";
        case SetlistTransitionStepType::pauseTimer:
            return formatPauseTimer(step.value());
        case SetlistTransitionStepType::manual:
            return "Wait for manual continue";
        case SetlistTransitionStepType::audio:
            return audioCueSummary(step.audioCue());
    }
    return {};
}

}  // namespace zentrik
