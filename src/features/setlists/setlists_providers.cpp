/*
 * Wires the setlist screens into the provider container. One provider builds the controller from
 * the repositories and the file storage; the other builds the step dialogs, which receive a
 * function that fetches their services instead of the services themselves.
 */
#include "features/setlists/setlists_providers.h"

#include "core/domain/audio_mixer_state.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "core/providers/file_export_providers.h"

#include "providers/container.h"

#include <QUuid>

namespace zentrik {

const zt::providers::Provider<SetlistsScreenController> setlistsScreenControllerProvider(
    "setlistsScreenControllerProvider", [](zt::providers::Ref &ref) {
        // The last argument makes the ids for new records: random UUIDs as 36 characters of text,
        // without braces.
        return std::make_shared<SetlistsScreenController>(
            ref.read(setlistRepositoryProvider), ref.read(songRepositoryProvider),
            ref.read(linkedAudioFileStorageProvider),
            [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); });
    });

const zt::providers::Provider<TransitionStepDialogs> transitionStepDialogsProvider(
    "transitionStepDialogsProvider", [](zt::providers::Ref &ref) {
        // The services are read when a dialog opens: the picker needs the main view.
        return std::make_shared<TransitionStepDialogs>([ref]() mutable {
            // ref is captured by copy because this runs after the provider's own callback has
            // returned. The volume percentage becomes a fraction, so 50 would give 0.5.
            return TransitionStepDialog::Services{
                .controller = ref.read(setlistsScreenControllerProvider),
                .engine = ref.read(audioEngineProvider),
                .picker = ref.read(linkedAudioPickerProvider),
                .importService = ref.read(linkedAudioImportServiceProvider),
                // Until the mixer's controller is provided, its default cue volume.
                .previewVolume = static_cast<double>(AudioMixerState::defaultVolumePercent) / 100.0};
        });
    });

}  // namespace zentrik
