/*
 * Reads one click variant's gain, or returns a copy of the profile with that gain changed; the
 * original stays as it was.
 */
#include "core/audio/click_channel_volume_profile.h"

namespace zentrik {
namespace {

// Fields is const when called from volumeFor and mutable from copyWithVolume, so one switch serves
// both reading and assigning.
template <typename Fields>
auto &gainIn(Fields &fields, ClickSoundVariant variant) {
    switch (variant) {
        case ClickSoundVariant::accentHigh:
            return fields.accentHigh;
        case ClickSoundVariant::accentLow:
            return fields.accentLow;
        case ClickSoundVariant::normal:
            return fields.normal;
        case ClickSoundVariant::subdivision:
            // Leaves the switch for the final return, which also catches a value outside the
            // enumerators.
            break;
    }
    return fields.subdivision;
}

}  // namespace

double ClickChannelVolumeProfile::volumeFor(ClickSoundVariant variant) const {
    return gainIn(_fields, variant);
}

ClickChannelVolumeProfile ClickChannelVolumeProfile::copyWithVolume(ClickSoundVariant variant,
                                                                    double volume) const {
    Fields fields = _fields;
    gainIn(fields, variant) = volume;
    return ClickChannelVolumeProfile(fields);
}

}  // namespace zentrik
