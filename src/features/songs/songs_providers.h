#pragma once

// The songs feature's objects in the provider container, each built on first
// use and kept for the life of the process.

#include "features/live/live_providers.h"
#include "features/songs/song_editor_controller.h"
#include "features/songs/song_editor_save_queue.h"
#include "features/songs/song_editor_session.h"
#include "features/songs/songs_screen_controller.h"

#include "providers/container.h"

namespace zentrik {

extern const zt::providers::Provider<SongEditorController> songEditorControllerProvider;
// Runs the editors' saves one at a time; the shutdown awaits its flush.
extern const zt::providers::Provider<SongEditorSaveQueue> songEditorSaveQueueProvider;
extern const zt::providers::Provider<SongEditorDependencies> songEditorDependenciesProvider;
extern const zt::providers::Provider<SongsScreenController> songsScreenControllerProvider;

// Makes every open song editor save its pending edit and waits for the saves,
// so that a quit loses nothing; later saves are refused. For the shutdown,
// before the database closes. Does nothing when no editor was ever opened.
QCoro::Task<void> flushSongEditorsForShutdown(zt::providers::Container &container);

}  // namespace zentrik
