#pragma once

// Pure conversions of export clips. Each returns its argument itself (sharing
// its samples) when it already has the wanted form.

#include "core/export/export_audio_clip.h"

namespace zentrik {

// Two channels: mono is written to both. InvalidArgumentError (channelCount)
// for any count other than 1 or 2.
ExportAudioClip ensureStereo(const ExportAudioClip &clip);

// 44,100 Hz by linear interpolation without filtering, same channel count.
// InvalidArgumentError for a clip with no channel or no positive rate.
ExportAudioClip resampleClip(const ExportAudioClip &clip);

}  // namespace zentrik
