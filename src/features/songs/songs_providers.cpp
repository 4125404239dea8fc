/*
 * Wires the songs feature together from the repository, the file cleanup and the editor's shared
 * holders, all read from the container. The editor session's dependencies read the save queue
 * through its own provider, so the sessions and the shutdown flush meet at the same queue.
 */
#include "features/songs/songs_providers.h"

#include "core/providers/app_providers.h"
#include "core/providers/file_export_providers.h"

namespace zentrik {
using zt::providers::Provider;
using zt::providers::Ref;

const Provider<SongEditorController> songEditorControllerProvider(
    "songEditorControllerProvider",
    [](Ref &ref) { return std::make_shared<SongEditorController>(ref.read(songRepositoryProvider)); });

const Provider<SongEditorSaveQueue> songEditorSaveQueueProvider("songEditorSaveQueueProvider", [](Ref &) {
    return std::make_shared<SongEditorSaveQueue>();
});

const Provider<SongEditorDependencies> songEditorDependenciesProvider(
    "songEditorDependenciesProvider", [](Ref &ref) {
        return std::make_shared<SongEditorDependencies>(
            ref.read(songRepositoryProvider),
            SongEditorFormServices{ref.read(songEditorControllerProvider), ref.read(audioFileCleanupProvider),
                                   ref.read(timerFactoryProvider), ref.read(songEditorSaveQueueProvider)},
            ref.read(activeEditorSongProvider), ref.read(liveViewContextProvider));
    });

const Provider<SongsScreenController> songsScreenControllerProvider(
    "songsScreenControllerProvider", [](Ref &ref) {
        // newId and now are left out, so the Services defaults apply: random record ids and the
        // system clock.
        return std::make_shared<SongsScreenController>(
            SongsScreenController::Services{.songs = ref.read(songRepositoryProvider),
                                            .cleanup = ref.read(audioFileCleanupProvider),
                                            .activeEditorSong = ref.read(activeEditorSongProvider)});
    });

QCoro::Task<void> flushSongEditorsForShutdown(zt::providers::Container &container) {
    // existing only looks for a queue that was already built. Reading the provider instead would
    // build one during the shutdown just to flush nothing.
    if (SongEditorSaveQueue *saves = container.existing(songEditorSaveQueueProvider))
        co_await saves->flushForShutdown();
}

}  // namespace zentrik
