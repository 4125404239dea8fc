/*
 * Converts between a transition step and the text fields of its form. forStep fills the fields
 * from a stored step, withType applies a change of type, and validateTransitionStepForm checks
 * just the fields that the chosen type uses. transitionStepValue and transitionStepCue turn the
 * fields back into the step's number and cue without checking them again, so they rely on fields
 * that have passed validation. The functions share no state.
 */
#include "features/setlists/transition_step_form.h"

#include "core/domain/song_playback_length.h"
#include "core/domain/whitespace.h"

#include <limits>

namespace zentrik {

namespace {

std::string trimmed(const std::string &text) {
    return std::string(trimWhitespace(text));
}

// Blank text becomes no value, so a display name made of spaces is not kept as an empty string.
std::optional<std::string> optionalTrimmed(const std::string &text) {
    auto value = trimmed(text);
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace

TransitionStepFormFields TransitionStepFormFields::forStep(const SetlistTransitionStep &step) {
    TransitionStepFormFields fields;
    fields.type = step.type();
    // Filled for each type: a pause of 90 puts "90" here as well as 1 minute and 30 seconds in the
    // fields below.
    fields.countInBars = std::to_string(step.value());
    if (step.type() == SetlistTransitionStepType::pauseTimer) {
        fields.minutes = std::to_string(step.value() / 60);
        fields.seconds = std::to_string(step.value() % 60);
    }
    if (const auto &cue = step.audioCue()) {
        fields.cueType = cue->type();
        fields.voiceText = cue->voiceText().value_or("");
        fields.voiceIdentifier = cue->voiceIdentifier();
        fields.customFilePath = cue->customFilePath().value_or("");
        fields.customFileDisplayName = cue->customFileDisplayName().value_or("");
    }
    return fields;
}

TransitionStepFormFields TransitionStepFormFields::withType(SetlistTransitionStepType newType) const {
    auto fields = *this;
    fields.type = newType;
    if (newType == SetlistTransitionStepType::manual || newType == SetlistTransitionStepType::audio) {
        // Going from a count-in of 4 to audio and back leaves "0", which validation refuses until
        // at least 1 is entered.
        fields.countInBars = "0";
    }
    return fields;
}

namespace {

// The most minutes whose seconds (with up to 59 more) a step's value holds.
constexpr std::int64_t maximumPauseMinutes = (std::numeric_limits<std::int64_t>::max() - 59) / 60;

}  // namespace

TransitionStepFormErrors validateTransitionStepForm(const TransitionStepFormFields &fields) {
    TransitionStepFormErrors errors;
    switch (fields.type) {
        case SetlistTransitionStepType::countInBars: {
            const auto bars = parseWholeNumber(fields.countInBars);
            if (!bars) {
                errors.countInBars = "Enter a whole number";
            } else if (*bars < 1) {
                errors.countInBars = "Must be at least 1";
            } else if (*bars > maxPlaybackBars) {
                // A count-in plays every bar: no more than a song may play.
                errors.countInBars = "Must be at most " + std::to_string(maxPlaybackBars);
            }
            break;
        }
        case SetlistTransitionStepType::pauseTimer: {
            const auto minutes = parseWholeNumber(fields.minutes);
            const auto seconds = parseWholeNumber(fields.seconds);
            if (!minutes || *minutes < 0) {
                errors.minutes = "Enter 0 or more";
            } else if (*minutes > maximumPauseMinutes) {
                // The bound keeps minutes x 60 + 59 within 64 bits, so the sum in
                // transitionStepValue cannot overflow.
                errors.minutes = "Enter at most " + std::to_string(maximumPauseMinutes);
            }
            if (!seconds || *seconds < 0 || *seconds > 59) {
                errors.seconds = "0\u201359";
            } else if (minutes.value_or(0) == 0 && *seconds == 0) {
                // Minutes that do not parse count as 0 here, so together with 0 seconds both
                // fields get a message. 0 minutes with 1 second passes, and so does 1 minute with
                // 0 seconds.
                errors.seconds = "Must be > 0";
            }
            break;
        }
        case SetlistTransitionStepType::manual:
            break;
        case SetlistTransitionStepType::audio:
            // Only the voice and custom-file cues need input of their own. Both texts are trimmed
            // as in transitionStepCue, so spaces alone count as missing.
            if (fields.cueType == AudioCueType::voice && trimmed(fields.voiceText).empty()) {
                errors.voiceText = "Voice text is required";
            }
            if (fields.cueType == AudioCueType::customFile && trimmed(fields.customFilePath).empty()) {
                errors.missingCustomFile = true;
            }
            break;
    }
    return errors;
}

std::int64_t transitionStepValue(const TransitionStepFormFields &fields) {
    switch (fields.type) {
        case SetlistTransitionStepType::countInBars:
            return parseWholeNumber(fields.countInBars).value_or(0);
        case SetlistTransitionStepType::pauseTimer:
            // 2 minutes and 5 seconds give 2 x 60 + 5 = 125, which forStep splits into 2 and 5
            // again.
            return parseWholeNumber(fields.minutes).value_or(0) * 60 +
                   parseWholeNumber(fields.seconds).value_or(0);
        case SetlistTransitionStepType::manual:
        case SetlistTransitionStepType::audio:
            return 0;
    }
    return 0;
}

std::optional<AudioCue> transitionStepCue(const TransitionStepFormFields &fields,
                                          std::optional<std::int64_t> editedVolumePercent) {
    if (fields.type != SetlistTransitionStepType::audio) return std::nullopt;
    const bool voice = fields.cueType == AudioCueType::voice;
    const bool file = fields.cueType == AudioCueType::customFile;
    // Text left over from another cue type is dropped: a voice text typed before switching to a
    // custom file does not reach the cue. The form has no volume field, so the edited cue's volume
    // has to be passed in to survive.
    return AudioCue(
        {.type = fields.cueType,
         .voiceText = voice ? std::optional(trimmed(fields.voiceText)) : std::nullopt,
         .voiceIdentifier = voice ? fields.voiceIdentifier : std::nullopt,
         .customFilePath = file ? std::optional(trimmed(fields.customFilePath)) : std::nullopt,
         .customFileDisplayName = file ? optionalTrimmed(fields.customFileDisplayName) : std::nullopt,
         .volumePercent = editedVolumePercent.value_or(100)});
}

}  // namespace zentrik
