/*
 * Holds one saved set-up as a plain value: a filled Fields goes in through the constructor, and
 * the getters read it back without changing it. Nothing is checked on the way in, so tempo, meter
 * and volume ranges are up to whoever builds the preset. There is no copyWith; a changed preset is
 * built from an edited copy of fields().
 */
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

// A saved set-up of the free metronome.
class MetronomePreset {
public:
    struct Fields {
        std::string id;
        std::string name;
        std::int64_t bpm;
        std::int64_t beatsPerBar;
        std::int64_t beatUnit;
        Subdivision subdivision;
        // Its length is not tied to beatsPerBar here, so check the size before indexing it by
        // beat.
        std::vector<AccentLevel> accentPattern;
        ClickSoundSet clickSoundSet;
        std::int64_t masterVolumePercent;
        // None = interval training off.
        std::optional<IntervalSettings> intervalSettings{};
        bool operator==(const Fields &) const = default;
    };

    explicit MetronomePreset(Fields fields) : _fields(std::move(fields)) {}

    const std::string &id() const { return _fields.id; }
    const std::string &name() const { return _fields.name; }
    std::int64_t bpm() const { return _fields.bpm; }
    std::int64_t beatsPerBar() const { return _fields.beatsPerBar; }
    std::int64_t beatUnit() const { return _fields.beatUnit; }
    Subdivision subdivision() const { return _fields.subdivision; }
    const std::vector<AccentLevel> &accentPattern() const { return _fields.accentPattern; }
    ClickSoundSet clickSoundSet() const { return _fields.clickSoundSet; }
    std::int64_t masterVolumePercent() const { return _fields.masterVolumePercent; }
    const std::optional<IntervalSettings> &intervalSettings() const { return _fields.intervalSettings; }

    const Fields &fields() const { return _fields; }
    // Compares id and name too, so two presets with equal settings but different ids are unequal.
    bool operator==(const MetronomePreset &) const = default;

private:
    Fields _fields;
};

}  // namespace zentrik
