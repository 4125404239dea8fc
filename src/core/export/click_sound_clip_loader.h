#pragma once

#include "core/domain/click_sound_set.h"
#include "core/export/export_audio_clip.h"
#include "core/playback/click_sound_variant.h"

#include <QCoro/QCoroTask>

namespace zentrik {

// The sample of one variant of a click sound set, for the export's click
// track: stereo, at whatever rate it was stored. UI thread.
class ClickSoundClipLoader {
public:
    virtual ~ClickSoundClipLoader() = default;
    virtual QCoro::Task<ExportAudioClip> loadClip(ClickSoundSet soundSet,
                                                  ClickSoundVariant variant) const = 0;
};

}  // namespace zentrik
