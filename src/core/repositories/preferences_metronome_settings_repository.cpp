/*
 * Maps the free metronome's state to flat preference keys and back. Loading takes each value from
 * the store, or from the initial state where the key is absent, and builds the result only after
 * all conversions have succeeded. Saving gathers its writes and removals in one change set and
 * applies them together. Optional parts are expressed by the presence of their keys, so saving has
 * to remove what no longer applies, or the next load would bring it back.
 */
#include "core/repositories/preferences_metronome_settings_repository.h"

#include "core/db/json_columns.h"
#include "core/domain/enum_names.h"
#include "core/domain/whole_milliseconds.h"

#include <chrono>

namespace zentrik {
namespace {

namespace keys {
// These names are the stored format: after a rename, load finds no value under the new key and
// falls back to the default.
constexpr const char *bpm = "metronome_bpm";
constexpr const char *beatsPerBar = "metronome_beats_per_bar";
constexpr const char *beatUnit = "metronome_beat_unit";
constexpr const char *subdivision = "metronome_subdivision";
constexpr const char *clickSoundSet = "metronome_click_sound_set";
constexpr const char *masterVolume = "metronome_master_volume";
constexpr const char *accentPattern = "metronome_accent_pattern";
constexpr const char *appliedPresetId = "metronome_applied_preset_id";
constexpr const char *interval = "metronome_interval_ms";
constexpr const char *bpmStepEnabled = "metronome_interval_bpm_step_enabled";
constexpr const char *bpmStep = "metronome_interval_bpm_step";
constexpr const char *maxDuration = "metronome_interval_max_duration_ms";
}  // namespace keys

// Stored training without a step reads as steps off, 1 BPM.
constexpr std::int64_t defaultBpmStep = 1;

// The fallback covers only an absent key. A name that is present goes to enumByName even if it is
// unknown, so a bad value is not quietly replaced.
template <typename E>
E storedEnum(const zt::prefs::Preferences &preferences, const char *key, E fallback) {
    const auto name = preferences.getString(key);
    return name ? enumByName<E>(*name) : fallback;
}

// Only the interval key decides whether training is on; the other three are
// ignored without it.
std::optional<IntervalSettings> storedIntervalSettings(const zt::prefs::Preferences &preferences) {
    const auto interval = preferences.getInt(keys::interval);
    // Returns before the other three keys are read, so leftovers in them, even of a wrong type,
    // cannot make the load fail.
    if (!interval) return std::nullopt;
    const bool stepEnabled = preferences.getBool(keys::bpmStepEnabled).value_or(false);
    const std::int64_t step = preferences.getInt(keys::bpmStep).value_or(defaultBpmStep);
    const auto maxDuration = preferences.getInt(keys::maxDuration);
    // With only the interval key stored, as 60000, this gives a 60 second interval, steps off, a
    // step of 1 and no maximum duration.
    return IntervalSettings(
        {.interval = millisecondsToDuration(*interval, keys::interval),
         .bpmStepEnabled = stepEnabled,
         .bpmStep = step,
         .maxDuration = maxDuration ? std::optional(millisecondsToDuration(*maxDuration, keys::maxDuration))
                                    : std::nullopt});
}

}  // namespace

QCoro::Task<MetronomeScreenState> PreferencesMetronomeSettingsRepository::load() {
    // Nothing in this body suspends, so the reads follow one another without a save on the same
    // thread coming between them.
    const zt::prefs::Preferences &preferences = _store.preferences();
    const MetronomeScreenState defaults = MetronomeScreenState::initial();

    const auto accentText = preferences.getString(keys::accentPattern);
    std::vector<AccentLevel> accentPattern =
        accentText ? db::decodeAccentLevels(*accentText) : defaults.accentPattern();
    const auto subdivision = storedEnum(preferences, keys::subdivision, defaults.subdivision());
    const auto clickSoundSet = storedEnum(preferences, keys::clickSoundSet, defaults.clickSoundSet());
    std::optional<IntervalSettings> intervalSettings = storedIntervalSettings(preferences);
    const std::int64_t bpm = preferences.getInt(keys::bpm).value_or(defaults.bpm());
    const std::int64_t beatsPerBar = preferences.getInt(keys::beatsPerBar).value_or(defaults.beatsPerBar());
    const std::int64_t beatUnit = preferences.getInt(keys::beatUnit).value_or(defaults.beatUnit());
    const std::int64_t masterVolume =
        preferences.getInt(keys::masterVolume).value_or(defaults.masterVolumePercent());
    // Has no default: an absent key means that no preset is applied, which is what save records by
    // removing it.
    std::optional<std::string> appliedPresetId = preferences.getString(keys::appliedPresetId);

    co_return MetronomeScreenState({.bpm = bpm,
                                    .beatsPerBar = beatsPerBar,
                                    .beatUnit = beatUnit,
                                    .subdivision = subdivision,
                                    .clickSoundSet = clickSoundSet,
                                    .masterVolumePercent = masterVolume,
                                    .tapTempoTapCount = 0,
                                    .accentPattern = std::move(accentPattern),
                                    .intervalSettings = std::move(intervalSettings),
                                    .appliedPresetId = std::move(appliedPresetId)});
}

QCoro::Task<void> PreferencesMetronomeSettingsRepository::save(MetronomeScreenState state) {
    zt::prefs::Changes changes;
    // Enumerations are stored by name, not by number, so their values can be reordered without
    // changing saved settings, but a renamed value no longer matches.
    changes.setInt(keys::bpm, state.bpm())
        .setInt(keys::beatsPerBar, state.beatsPerBar())
        .setInt(keys::beatUnit, state.beatUnit())
        .setString(keys::subdivision, std::string(enumName(state.subdivision())))
        .setString(keys::clickSoundSet, std::string(enumName(state.clickSoundSet())))
        .setInt(keys::masterVolume, state.masterVolumePercent())
        .setString(keys::accentPattern, db::encodeAccentLevels(state.accentPattern()));
    if (const auto &presetId = state.appliedPresetId()) {
        changes.setString(keys::appliedPresetId, *presetId);
    } else {
        // Removed, not just left unwritten: the id from an earlier save would otherwise return on
        // the next load.
        changes.remove(keys::appliedPresetId);
    }
    if (const auto &interval = state.intervalSettings()) {
        // Durations are stored as integer milliseconds, the unit load converts from: 90 seconds is
        // written as 90000.
        changes.setInt(keys::interval, wholeMilliseconds(interval->interval()))
            .setBool(keys::bpmStepEnabled, interval->bpmStepEnabled())
            .setInt(keys::bpmStep, interval->bpmStep());
        if (const auto maxDuration = interval->maxDuration()) {
            changes.setInt(keys::maxDuration, wholeMilliseconds(*maxDuration));
        } else {
            // Clears the limit of an earlier training, which load would otherwise attach to this
            // interval.
            changes.remove(keys::maxDuration);
        }
    } else {
        // Removing the interval key is what turns training off for load; the other three go with
        // it so that no stale values stay in the store.
        changes.remove(keys::interval)
            .remove(keys::bpmStepEnabled)
            .remove(keys::bpmStep)
            .remove(keys::maxDuration);
    }
    // Comes after all conversions, so an exception while the changes are being gathered leaves the
    // stored settings as they were.
    _store.preferencesForWriting().apply(changes);
    // Makes this a coroutine although it never waits, so a failure above is delivered through the
    // returned task.
    co_return;
}

}  // namespace zentrik
