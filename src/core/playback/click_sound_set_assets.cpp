/*
 * Builds a sound set's four sample paths from its folder name, used both as directory and as file
 * name prefix.
 */
#include "core/playback/click_sound_set_assets.h"

#include <array>
#include <string_view>

namespace zentrik {
namespace {

// Folder names in ClickSoundSet order.
constexpr std::array<std::string_view, 6> kFolders{"tock", "blip",      "drum_kit",
                                                   "hype", "metal_kit", "mighty_kit"};

}  // namespace

ClickSoundSetAssets ClickSoundSetAssets::forSoundSet(ClickSoundSet soundSet) {
    // The enum value is the index, so a new sound set needs its folder at the same position in
    // kFolders.
    const std::string kit(kFolders[static_cast<std::size_t>(soundSet)]);
    const std::string stem = "assets/audio/click_kits/" + kit + "/" + kit;
    return ClickSoundSetAssets({stem + "_accent_high.wav", stem + "_accent_low.wav", stem + "_normal.wav",
                                stem + "_subdivision.wav"});
}

const std::string &ClickSoundSetAssets::pathFor(ClickSoundVariant variant) const {
    return memberFor(_fields, variant);
}

}  // namespace zentrik
