/*
 * Computes the limits and edits of the settings from values alone, with no shared mutable state.
 * Ranged numbers are clamped, while beat units, accent indexes and preset names are refused with
 * InvalidArgumentError. Interval edits pass through changed, which copies the fields, edits the
 * copy and builds new settings from it. Minute and second edits split a duration with wholeMinutes
 * and secondsPart and join it again with minutesAndSeconds.
 */
#include "features/metronome/metronome_settings_rules.h"

#include "core/domain/whitespace.h"
#include "core/errors.h"

#include <algorithm>
#include <array>

namespace zentrik::metronome_rules {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// The error text in checkedBeatUnit repeats these values, so change both together.
constexpr std::array<std::int64_t, 6> beatUnits{1, 2, 4, 8, 16, 32};
constexpr std::int64_t maxPartValue = 59;

// The cast cuts toward zero: 90.7 s gives 90.
std::int64_t wholeSeconds(microseconds duration) {
    return duration_cast<seconds>(duration).count();
}

// The conversion to microseconds is exact: 1 and 30 give 90 s.
microseconds minutesAndSeconds(std::int64_t wholeMinutes, std::int64_t secondsPart) {
    return minutes(wholeMinutes) + seconds(secondsPart);
}

std::int64_t clampPart(std::int64_t value) {
    return std::clamp<std::int64_t>(value, 0, maxPartValue);
}

// The caller's settings stay untouched, and the new object is built only once the edit is
// complete.
IntervalSettings changed(const IntervalSettings &settings, auto change) {
    IntervalSettings::Fields fields = settings.fields();
    change(fields);
    return IntervalSettings(fields);
}

}  // namespace

// 5 gives 20 and 400 gives 320.
std::int64_t clampBpm(std::int64_t bpm) {
    return std::clamp(bpm, minBpm, maxBpm);
}

std::int64_t clampBeatsPerBar(std::int64_t beatsPerBar) {
    return std::clamp(beatsPerBar, minBeatsPerBar, maxBeatsPerBar);
}

std::int64_t clampMasterVolumePercent(std::int64_t percent) {
    return std::clamp(percent, minMasterVolumePercent, maxMasterVolumePercent);
}

std::int64_t checkedBeatUnit(std::int64_t beatUnit) {
    if (std::find(beatUnits.begin(), beatUnits.end(), beatUnit) == beatUnits.end()) {
        throw InvalidArgumentError(beatUnit, "beatUnit", "Beat unit must be one of [1, 2, 4, 8, 16, 32].");
    }
    return beatUnit;
}

std::vector<AccentLevel> resizeAccentPattern(const std::vector<AccentLevel> &accents,
                                             std::int64_t beatsPerBar) {
    // Raises a negative count to 0 before the cast, which would otherwise turn it into a huge
    // size.
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(beatsPerBar, 0));
    // Returns before the first-beat rule below, so a muted first beat survives when the count does
    // not change.
    if (accents.size() == count) return accents;
    // The smaller size keeps the copy inside a list that is shorter than the target.
    std::vector<AccentLevel> resized(accents.begin(), accents.begin() + std::min(accents.size(), count));
    resized.resize(count, AccentLevel::normal);
    // A list of mute, normal, normal cut to two beats becomes high, normal.
    if (!resized.empty() && resized.front() == AccentLevel::mute) resized.front() = AccentLevel::high;
    return resized;
}

std::vector<AccentLevel> withAccentAt(const std::vector<AccentLevel> &accents, std::int64_t beatIndex,
                                      AccentLevel accent) {
    const auto length = static_cast<std::int64_t>(accents.size());
    // Tested on the signed value, because -1 cast to an index would become a huge number.
    if (beatIndex < 0) {
        throw InvalidArgumentError(beatIndex, "beatIndex", "Index out of range: index must not be negative");
    }
    if (beatIndex >= length) {
        throw InvalidArgumentError(beatIndex, "beatIndex",
                                   "Index out of range: index should be less than " + std::to_string(length));
    }
    std::vector<AccentLevel> changedAccents = accents;
    changedAccents[static_cast<std::size_t>(beatIndex)] = accent;
    return changedAccents;
}

std::string checkedPresetName(std::string_view name) {
    // A view into the caller's text, so the result is copied into a string of its own.
    const std::string_view trimmed = trimWhitespace(name);
    if (trimmed.empty()) throw InvalidArgumentError(name, "name", "Preset name must not be empty.");
    return std::string(trimmed);
}

IntervalSettings defaultIntervalSettings() {
    return IntervalSettings(
        {.interval = seconds(60), .bpmStepEnabled = false, .bpmStep = 5, .maxDuration = {}});
}

// Not wrapped at the hour: 3725 s gives 62 minutes, and secondsPart gives the remaining 5.
std::int64_t wholeMinutes(microseconds duration) {
    return wholeSeconds(duration) / 60;
}

std::int64_t secondsPart(microseconds duration) {
    return wholeSeconds(duration) % 60;
}

// The parameter hides the chrono type of the same name, so the joining is left to
// minutesAndSeconds. An interval of 1:30 set to 75 minutes becomes 59:30.
IntervalSettings withIntervalMinutes(const IntervalSettings &settings, std::int64_t minutes) {
    return changed(settings, [&](IntervalSettings::Fields &fields) {
        fields.interval = minutesAndSeconds(clampPart(minutes), secondsPart(fields.interval));
    });
}

IntervalSettings withIntervalSeconds(const IntervalSettings &settings, std::int64_t seconds) {
    return changed(settings, [&](IntervalSettings::Fields &fields) {
        // Only the new part is clamped. A stored 62:05 set to 10 seconds becomes 62:10.
        fields.interval = minutesAndSeconds(wholeMinutes(fields.interval), clampPart(seconds));
    });
}

IntervalSettings withBpmStepEnabled(const IntervalSettings &settings, bool enabled) {
    // The step size stays, so switching off and on again brings it back.
    return changed(settings, [&](IntervalSettings::Fields &fields) { fields.bpmStepEnabled = enabled; });
}

IntervalSettings withIncrementedBpmStep(const IntervalSettings &settings) {
    return changed(settings, [](IntervalSettings::Fields &fields) { fields.bpmStep += 1; });
}

IntervalSettings withDecrementedBpmStep(const IntervalSettings &settings) {
    return changed(settings, [](IntervalSettings::Fields &fields) {
        // At a step of 1 the subtraction gives 0, which is raised to 1 again.
        fields.bpmStep = std::max<std::int64_t>(fields.bpmStep - 1, 1);
    });
}

IntervalSettings withMaximumDurationEnabled(const IntervalSettings &settings, bool enabled) {
    return changed(settings, [&](IntervalSettings::Fields &fields) {
        if (!enabled) {
            fields.maxDuration.reset();
        } else if (!fields.maxDuration) {
            fields.maxDuration = defaultMaxDuration;
        }
    });
}

IntervalSettings withMaximumDurationMinutes(const IntervalSettings &settings, std::int64_t minutes) {
    return changed(settings, [&](IntervalSettings::Fields &fields) {
        // Typing minutes must not switch on a limit that is off. With a limit of 10:00, 20 gives
        // 20:00.
        if (fields.maxDuration) {
            fields.maxDuration = minutesAndSeconds(clampPart(minutes), secondsPart(*fields.maxDuration));
        }
    });
}

IntervalSettings withMaximumDurationSeconds(const IntervalSettings &settings, std::int64_t seconds) {
    return changed(settings, [&](IntervalSettings::Fields &fields) {
        // The same guard for the seconds: 10:00 set to 75 seconds becomes 10:59.
        if (fields.maxDuration) {
            fields.maxDuration = minutesAndSeconds(wholeMinutes(*fields.maxDuration), clampPart(seconds));
        }
    });
}

}  // namespace zentrik::metronome_rules
