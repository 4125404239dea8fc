/*
 * Finds the asset path for a sound set and variant, reads its bytes, decodes them and converts the
 * clip to stereo; exceptions reach the caller through the returned task.
 */
#include "core/export/asset_click_sound_clip_loader.h"

#include "core/export/export_clip_utils.h"
#include "core/playback/asset_bundle.h"
#include "core/playback/click_sound_set_assets.h"

namespace zentrik {

QCoro::Task<ExportAudioClip> AssetClickSoundClipLoader::loadClip(ClickSoundSet soundSet,
                                                                 ClickSoundVariant variant) const {
    const QByteArray bytes = loadAssetBytes(ClickSoundSetAssets::forSoundSet(soundSet).pathFor(variant));
    co_return ensureStereo(_decoder.decode(bytes));
}

}  // namespace zentrik
