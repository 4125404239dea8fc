/*
 * Builds the mixer controller from the mixer settings repository and the audio engine, both read
 * through the Ref at the moment the factory runs.
 */
#include "core/app/app_root_providers.h"

#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;

const Provider<AudioMixerController> audioMixerControllerProvider(
    "audioMixerControllerProvider", [](Ref &ref) {
        return std::make_shared<AudioMixerController>(ref.read(mixerSettingsRepositoryProvider),
                                                      ref.read(audioEngineProvider));
    });

}  // namespace zentrik
