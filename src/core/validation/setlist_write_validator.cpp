/*
 * Checks the title and then walks the transition steps of each item, throwing at the first broken
 * rule. A step's type decides both which value it needs and whether it must or must not carry a
 * cue. The cue check takes nothing from the step, which is what lets song events use it too.
 */
#include "core/validation/setlist_write_validator.h"

#include "core/errors.h"

namespace zentrik {

void SetlistWriteValidator::validate(const Setlist &setlist) const {
    requireText("Setlist.title", setlist.title(),
                "Setlist.title must contain at least 1 non-whitespace character.");
    for (const auto &item : setlist.items()) {
        for (const auto &step : item.transitionSteps()) _validateStep(step);
    }
}

void SetlistWriteValidator::_validateStep(const SetlistTransitionStep &step) {
    const std::string valueName = "SetlistTransitionStep.value";
    const std::string cueName = "SetlistTransitionStep.audioCue";
    switch (step.type()) {
        case SetlistTransitionStepType::countInBars:
            requireMinimum(valueName, step.value(), 1, "count-in bars must be at least 1.");
            break;
        // A pause of zero is valid, unlike a count-in of zero bars.
        case SetlistTransitionStepType::pauseTimer:
            requireMinimum(valueName, step.value(), 0, "pause timer must not be negative.");
            break;
        case SetlistTransitionStepType::manual:
            break;
        case SetlistTransitionStepType::audio:
            if (!step.audioCue()) {
                throw InvalidArgumentError(step.id(), cueName,
                                           "audio transition steps require an audio cue.");
            }
            _validateAudioCue(*step.audioCue());
            // Returns instead of breaking, because the check after the switch refuses a cue on the
            // types that reach it.
            return;
    }
    if (step.audioCue()) {
        throw InvalidArgumentError(step.id(), cueName,
                                   "Only audio transition steps may define an audio cue.");
    }
}

// The volume range holds for each cue type. Text and file path are required only of the type that
// uses them, so other types pass on volume alone.
void SetlistWriteValidator::_validateAudioCue(const AudioCue &cue) {
    requireInRange("AudioCue.volumePercent", cue.volumePercent(), minVolumePercent, maxVolumePercent);
    if (cue.type() == AudioCueType::voice) {
        requireText("AudioCue.voiceText", cue.voiceText(), "voice cues require voice text.");
    } else if (cue.type() == AudioCueType::customFile) {
        requireText("AudioCue.customFilePath", cue.customFilePath(), "custom file cues require a file path.");
    }
}

}  // namespace zentrik
