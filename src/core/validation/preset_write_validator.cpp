/*
 * Checks a metronome preset field by field and throws at the first rule it breaks. Plain numbers
 * and text go through the inherited helpers, while durations have their own check here, so that
 * the error carries them as readable text instead of a microsecond count. The interval settings
 * are optional and come last.
 */
#include "core/validation/preset_write_validator.h"

#include "core/errors.h"

#include <cstdio>

namespace zentrik {
namespace {

// A duration as hours:minutes:seconds.microseconds ("0:01:30.000000").
std::string durationText(std::chrono::microseconds duration) {
    const std::int64_t micros = duration.count();
    // The magnitude as unsigned, so that the most negative value has one too.
    const std::uint64_t magnitude =
        micros < 0 ? 0 - static_cast<std::uint64_t>(micros) : static_cast<std::uint64_t>(micros);
    // 90,000,000 microseconds are 90 whole seconds, split below into 0 hours, 1 minute and 30
    // seconds. Hours are not wrapped into days.
    const std::uint64_t seconds = magnitude / 1'000'000;
    char text[64];
    std::snprintf(text, sizeof text, "%s%llu:%02llu:%02llu.%06llu", micros < 0 ? "-" : "",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60),
                  static_cast<unsigned long long>(seconds % 60),
                  static_cast<unsigned long long>(magnitude % 1'000'000));
    return text;
}

// Takes the outcome of the comparison, since the callers compare with different limits; the value
// serves only the error.
void requireDuration(bool passes, const std::string &name, std::chrono::microseconds value,
                     std::string message) {
    if (passes) return;
    throw InvalidArgumentError(ErrorValue::verbatim(durationText(value)), name, std::move(message));
}

}  // namespace

void PresetWriteValidator::validate(const MetronomePreset &preset) const {
    requireText("MetronomePreset.name", preset.name(), "Preset name must not be empty.");
    requireInRange("MetronomePreset.bpm", preset.bpm(), minBpm, maxBpm);
    requireInRange("MetronomePreset.beatsPerBar", preset.beatsPerBar(), minBeatsPerBar, maxBeatsPerBar);
    requireBeatUnit(preset.beatUnit(), "MetronomePreset.beatUnit");
    requireInRange("MetronomePreset.masterVolumePercent", preset.masterVolumePercent(), minVolumePercent,
                   maxVolumePercent);
    // A pattern shorter than the bar passes, even an empty one. In a bar of 4 beats, 5 accents are
    // refused.
    const auto accents = static_cast<std::int64_t>(preset.accentPattern().size());
    if (accents > preset.beatsPerBar()) {
        throw InvalidArgumentError(accents, "MetronomePreset.accentPattern",
                                   "Accent pattern must not exceed beats per bar.");
    }
    if (preset.intervalSettings()) _validateIntervalSettings(*preset.intervalSettings());
}

void PresetWriteValidator::_validateIntervalSettings(const IntervalSettings &settings) {
    using std::chrono::microseconds;
    requireDuration(settings.interval() > microseconds::zero(), "IntervalSettings.interval",
                    settings.interval(), "Interval duration must be greater than zero.");
    // The step counts only while stepping is enabled; with it off, whatever number is stored
    // passes.
    if (settings.bpmStepEnabled()) requireMinimum("IntervalSettings.bpmStep", settings.bpmStep(), 1);
    // Having no maximum is valid. A maximum equal to the interval passes, while 30 seconds against
    // an interval of 60 fails the second check. Zero fails the first, so it is reported as not
    // positive and not as too short.
    if (const auto maxDuration = settings.maxDuration()) {
        requireDuration(*maxDuration > microseconds::zero(), "IntervalSettings.maxDuration", *maxDuration,
                        "Max duration must be greater than zero.");
        requireDuration(*maxDuration >= settings.interval(), "IntervalSettings.maxDuration", *maxDuration,
                        "Max duration must be greater than or equal to the interval duration.");
    }
}

}  // namespace zentrik
