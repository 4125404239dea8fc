#pragma once

#include "core/domain/audio_cue.h"
#include "core/domain/setlist.h"
#include "features/songs/whole_number_field.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentrik {


// What the transition step dialog's fields hold.
struct TransitionStepFormFields {
    SetlistTransitionStepType type = SetlistTransitionStepType::countInBars;
    AudioCueType cueType = AudioCueType::highPulse;
    std::string countInBars = "1";
    std::string minutes = "0";
    std::string seconds = "0";
    std::string voiceText;
    // None: the default voice.
    std::optional<std::string> voiceIdentifier;
    std::string customFilePath;
    std::string customFileDisplayName;
    bool operator==(const TransitionStepFormFields &) const = default;

    // The fields a new step opens with ("1" bars, high pulse) or an edited one
    // (its value; a pause as whole minutes and the remaining seconds).
    static TransitionStepFormFields forNewStep() { return {}; }
    static TransitionStepFormFields forStep(const SetlistTransitionStep &step);

    // Choosing "Manual wait" or "Audio cue" also sets the count-in text to "0".
    TransitionStepFormFields withType(SetlistTransitionStepType newType) const;
};

// The message under each shown field that fails, checked on "Save".
struct TransitionStepFormErrors {
    std::optional<std::string> countInBars{};
    std::optional<std::string> minutes{};
    std::optional<std::string> seconds{};
    std::optional<std::string> voiceText{};
    // A custom-file cue without a file: the dialog's standing hint says so.
    bool missingCustomFile = false;
    bool operator==(const TransitionStepFormErrors &) const = default;

    bool passed() const { return !countInBars && !minutes && !seconds && !voiceText && !missingCustomFile; }
};

TransitionStepFormErrors validateTransitionStepForm(const TransitionStepFormFields &fields);

// The step's value from valid fields: bars, minutes x 60 + seconds, or 0.
std::int64_t transitionStepValue(const TransitionStepFormFields &fields);
// The cue of an audio step (none for the other types); its volume is the
// edited cue's, else 100.
std::optional<AudioCue> transitionStepCue(const TransitionStepFormFields &fields,
                                          std::optional<std::int64_t> editedVolumePercent);

}  // namespace zentrik
