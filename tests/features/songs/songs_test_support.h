#pragma once

// The songs feature over a real database file and the real linked-audio
// storage in temporary folders, with editors on fake time.

#include "core/files/app_linked_audio_file_storage.h"
#include "core/files/audio_file_cleanup.h"
#include "core/repositories/database_setlist_repository.h"
#include "core/repositories/database_song_repository.h"
#include "features/live/live_view_context.h"
#include "features/songs/song_editor_controller.h"
#include "features/songs/song_editor_form.h"
#include "features/songs/song_editor_save_queue.h"

#include "core/files/file_test_support.h"
#include "db_test_support.h"
#include "support/counting_song_repository.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"

#include <QString>

#include <memory>
#include <string>

namespace zentrik::testing {

class SongsFeatureTest : public OpenDatabaseTest {
protected:
    // An editor left at the end of a test (its form destroyed) still saves:
    // its chain finishes here, while the database and the queue still live.
    ~SongsFeatureTest() override;
    // A new editor form on the stored song.
    std::unique_ptr<SongEditorForm> openEditor(const Song &song);
    // Stores the song as it is.
    Song store(const Song &song);
    std::optional<Song> stored(const std::string &id);
    // Lets fake time pass, then waits for the save chains it started.
    void elapse(std::chrono::milliseconds duration);
    void settle();
    // A file in the application's linked-audio storage folder; its path.
    std::string storedFile(const QString &name);
    bool exists(const std::string &path) const;
    // Warning records of the logger with the message.
    std::size_t warnings(const std::string &logger, const std::string &message) const;

    DatabaseSongRepository databaseSongs{database->songDao()};
    CountingSongRepository songs{databaseSongs};
    DatabaseSetlistRepository setlists{database->setlistDao()};
    TemporaryFolders folders;
    AppLinkedAudioFileStorage storage{folders.paths()};
    AudioFileCleanup cleanup{songs, setlists, storage};
    FakeClock clock;
    SongEditorSaveQueue saves;
    int nextId = 0;
    SongEditorController controller{songs, [this] { return "new-" + std::to_string(++nextId); }};
    LogCapture logs;
};

AudioCue customFileCue(const std::string &path);

}  // namespace zentrik::testing
