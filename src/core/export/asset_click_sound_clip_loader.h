#pragma once

#include "core/export/click_sound_clip_loader.h"
#include "core/export/wave_file_decoder.h"

namespace zentrik {

// Click samples from the application's asset bundle, made stereo, at the
// asset's own rate. Nothing is cached. StateError for a missing asset, the
// decoder's errors for a WAV it refuses.
class AssetClickSoundClipLoader final : public ClickSoundClipLoader {
public:
    QCoro::Task<ExportAudioClip> loadClip(ClickSoundSet soundSet, ClickSoundVariant variant) const override;

private:
    WaveFileDecoder _decoder;
};

}  // namespace zentrik
