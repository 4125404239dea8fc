#pragma once

// The limits and edits of the free metronome's settings, as pure functions:
// the controller applies them, tests check them without one.

#include "core/domain/accent_level.h"
#include "core/domain/interval_settings.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik::metronome_rules {

constexpr std::int64_t minBpm = 20;
constexpr std::int64_t maxBpm = 320;
constexpr std::int64_t minBeatsPerBar = 1;
constexpr std::int64_t maxBeatsPerBar = 32;
constexpr std::int64_t minMasterVolumePercent = 0;
constexpr std::int64_t maxMasterVolumePercent = 100;

std::int64_t clampBpm(std::int64_t bpm);
std::int64_t clampBeatsPerBar(std::int64_t beatsPerBar);
std::int64_t clampMasterVolumePercent(std::int64_t percent);

// The beat unit when it is one of 1, 2, 4, 8, 16, 32; otherwise
// InvalidArgumentError (beatUnit) "Beat unit must be one of [1, 2, 4, 8, 16, 32].".
std::int64_t checkedBeatUnit(std::int64_t beatUnit);

// The accent list fitted to `beatsPerBar` entries: a list of that length is
// kept as it is; otherwise it is cut or filled up with normal beats, and a
// muted first beat becomes high so that the bar start stays audible.
std::vector<AccentLevel> resizeAccentPattern(const std::vector<AccentLevel> &accents,
                                             std::int64_t beatsPerBar);

// A copy of the list with one entry replaced; an index outside the list is
// InvalidArgumentError (beatIndex) "Index out of range: …".
std::vector<AccentLevel> withAccentAt(const std::vector<AccentLevel> &accents, std::int64_t beatIndex,
                                      AccentLevel accent);

// The name without surrounding white space; a blank name is
// InvalidArgumentError (name) "Preset name must not be empty.".
std::string checkedPresetName(std::string_view name);

// Interval training as it starts when switched on without earlier settings:
// every 60 s, steps off (5 BPM), no limit.
IntervalSettings defaultIntervalSettings();
// The limit a switched-on maximum duration starts with.
constexpr std::chrono::seconds defaultMaxDuration{600};

// The editors work in whole seconds (a sub-second rest is dropped). Each sets
// one part and keeps the other: minutes and seconds are clamped to 0..59; an
// interval of 0:00 is allowed here (stored settings may hold it), the preset
// validation and the live start refuse it.
IntervalSettings withIntervalMinutes(const IntervalSettings &settings, std::int64_t minutes);
IntervalSettings withIntervalSeconds(const IntervalSettings &settings, std::int64_t seconds);
IntervalSettings withBpmStepEnabled(const IntervalSettings &settings, bool enabled);
// One more, without upper limit.
IntervalSettings withIncrementedBpmStep(const IntervalSettings &settings);
// One less, never below 1.
IntervalSettings withDecrementedBpmStep(const IntervalSettings &settings);
// On keeps a present limit or starts at defaultMaxDuration; off removes it.
IntervalSettings withMaximumDurationEnabled(const IntervalSettings &settings, bool enabled);
// Without a limit these change nothing.
IntervalSettings withMaximumDurationMinutes(const IntervalSettings &settings, std::int64_t minutes);
IntervalSettings withMaximumDurationSeconds(const IntervalSettings &settings, std::int64_t seconds);

// Whole minutes and the seconds part (0..59) of a duration, as the editors show them.
std::int64_t wholeMinutes(std::chrono::microseconds duration);
std::int64_t secondsPart(std::chrono::microseconds duration);

}  // namespace zentrik::metronome_rules
