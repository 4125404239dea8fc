/*
 * Defines how the container builds the audio mixer controller and the song editor's dialogs, the
 * latter drawing on the former for the cue volume.
 */
#include "app/app_root_providers.h"

#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "core/providers/file_export_providers.h"

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;

const Provider<AudioMixerController> audioMixerControllerProvider(
    "audioMixerControllerProvider", [](Ref &ref) {
        return std::make_shared<AudioMixerController>(ref.read(mixerSettingsRepositoryProvider),
                                                      ref.read(audioEngineProvider));
    });

const Provider<SongEditorDialogs> songEditorDialogsProvider("songEditorDialogsProvider", [](Ref &ref) {
    // The dialogs get a function, not finished services, so each call reads the cue volume as it
    // is then: at 80 percent the factor is 0.8. The Ref is copied because the function outlives
    // this factory call.
    return std::make_shared<SongEditorDialogs>([ref]() mutable {
        return SongEventDialogController::Services{
            .engine = ref.read(audioEngineProvider),
            .picker = ref.read(linkedAudioPickerProvider),
            .importer = ref.read(linkedAudioImportServiceProvider),
            .cueFactor = ref.read(audioMixerControllerProvider).cueVolumeFactor()};
    });
});

}  // namespace zentrik
