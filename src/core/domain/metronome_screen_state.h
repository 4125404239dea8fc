#pragma once

#include "core/domain/accent_level.h"
#include "core/domain/click_sound_set.h"
#include "core/domain/interval_settings.h"
#include "core/domain/subdivision.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// What MetronomeScreenState::copyWith replaces; an omitted field keeps the old
// value. A clear flag sets its field to none and wins over a value given for it.
struct MetronomeScreenStateChanges {
    std::optional<std::int64_t> bpm{};
    std::optional<std::int64_t> beatsPerBar{};
    std::optional<std::int64_t> beatUnit{};
    std::optional<Subdivision> subdivision{};
    std::optional<ClickSoundSet> clickSoundSet{};
    std::optional<std::int64_t> masterVolumePercent{};
    std::optional<std::int64_t> tapTempoTapCount{};
    std::optional<std::vector<AccentLevel>> accentPattern{};
    std::optional<IntervalSettings> intervalSettings{};
    std::optional<std::string> appliedPresetId{};
    bool clearIntervalSettings = false;
    bool clearAppliedPresetId = false;
};

// The free metronome's settings. The record takes any value: ranges are kept by
// the controller's setters, and stored values are loaded unchecked.
class MetronomeScreenState {
public:
    struct Fields {
        std::int64_t bpm;
        std::int64_t beatsPerBar;
        std::int64_t beatUnit;
        Subdivision subdivision;
        ClickSoundSet clickSoundSet;
        std::int64_t masterVolumePercent;
        // Taps the tap-tempo detector holds now; never persisted.
        std::int64_t tapTempoTapCount;
        // Not forced to beatsPerBar entries: a loaded state may differ.
        std::vector<AccentLevel> accentPattern;
        // None: interval training off.
        std::optional<IntervalSettings> intervalSettings{};
        // The preset last applied or saved.
        std::optional<std::string> appliedPresetId{};
        bool operator==(const Fields &) const = default;
    };

    explicit MetronomeScreenState(Fields fields) : _fields(std::move(fields)) {}

    // 120 BPM in 4/4, plain beats, the tock kit at 80 %, accents high-normal-normal-normal.
    static MetronomeScreenState initial();

    std::int64_t bpm() const { return _fields.bpm; }
    std::int64_t beatsPerBar() const { return _fields.beatsPerBar; }
    std::int64_t beatUnit() const { return _fields.beatUnit; }
    Subdivision subdivision() const { return _fields.subdivision; }
    ClickSoundSet clickSoundSet() const { return _fields.clickSoundSet; }
    std::int64_t masterVolumePercent() const { return _fields.masterVolumePercent; }
    std::int64_t tapTempoTapCount() const { return _fields.tapTempoTapCount; }
    const std::vector<AccentLevel> &accentPattern() const { return _fields.accentPattern; }
    const std::optional<IntervalSettings> &intervalSettings() const { return _fields.intervalSettings; }
    const std::optional<std::string> &appliedPresetId() const { return _fields.appliedPresetId; }

    MetronomeScreenState copyWith(MetronomeScreenStateChanges changes = {}) const;

    const Fields &fields() const { return _fields; }
    bool operator==(const MetronomeScreenState &) const = default;

private:
    Fields _fields;
};

}  // namespace zentrik
