#pragma once

#include "core/playback/click_sound_variant.h"

namespace zentrik {

// A linear gain per click variant, 1.0 each by default. A change builds a new
// profile.
class ClickChannelVolumeProfile {
public:
    struct Fields {
        double accentHigh = 1.0;
        double accentLow = 1.0;
        double normal = 1.0;
        double subdivision = 1.0;
        bool operator==(const Fields &) const = default;
    };

    ClickChannelVolumeProfile() = default;
    explicit ClickChannelVolumeProfile(Fields fields) : _fields(fields) {}

    double accentHigh() const { return _fields.accentHigh; }
    double accentLow() const { return _fields.accentLow; }
    double normal() const { return _fields.normal; }
    double subdivision() const { return _fields.subdivision; }
    double volumeFor(ClickSoundVariant variant) const;

    // The variant's gain replaced, unclamped (the engine clamps before).
    ClickChannelVolumeProfile copyWithVolume(ClickSoundVariant variant, double volume) const;

    const Fields &fields() const { return _fields; }
    bool operator==(const ClickChannelVolumeProfile &) const = default;

private:
    Fields _fields;
};

}  // namespace zentrik
