/*
 * Reads or replaces one variant's gain through memberFor, which maps a variant to its field; a
 * replacement edits a copy, leaving this profile as it was.
 */
#include "core/playback/click_channel_volume_profile.h"

namespace zentrik {

double ClickChannelVolumeProfile::volumeFor(ClickSoundVariant variant) const {
    return memberFor(_fields, variant);
}

ClickChannelVolumeProfile ClickChannelVolumeProfile::copyWithVolume(ClickSoundVariant variant,
                                                                    double volume) const {
    Fields fields = _fields;
    memberFor(fields, variant) = volume;
    return ClickChannelVolumeProfile(fields);
}

}  // namespace zentrik
