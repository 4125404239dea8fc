/*
 * Holds the four sample paths of one sound set, built by forSoundSet and read by variant through
 * pathFor. The audio engine passes each path to the mixer client to load.
 */
#pragma once

#include "core/domain/click_sound_set.h"
#include "core/playback/click_sound_variant.h"

#include <string>

namespace zentrik {

// The asset paths of a click sound set's four samples, as
// "assets/audio/click_kits/drum_kit/drum_kit_subdivision.wav".
class ClickSoundSetAssets {
public:
    // memberFor reaches these fields by name, so renaming one breaks pathFor.
    struct Fields {
        std::string accentHigh;
        std::string accentLow;
        std::string normal;
        std::string subdivision;
        bool operator==(const Fields &) const = default;
    };

    explicit ClickSoundSetAssets(Fields fields) : _fields(std::move(fields)) {}

    static ClickSoundSetAssets forSoundSet(ClickSoundSet soundSet);

    const std::string &accentHigh() const { return _fields.accentHigh; }
    const std::string &accentLow() const { return _fields.accentLow; }
    const std::string &normal() const { return _fields.normal; }
    const std::string &subdivision() const { return _fields.subdivision; }
    // The reference points into this object and must not outlive it.
    const std::string &pathFor(ClickSoundVariant variant) const;

    const Fields &fields() const { return _fields; }
    bool operator==(const ClickSoundSetAssets &) const = default;

private:
    Fields _fields;
};

}  // namespace zentrik
