#pragma once

#include "core/files/audio_file_cleanup.h"
#include "features/live/live_view_context.h"
#include "features/songs/song_editor_controller.h"
#include "features/songs/song_editor_save_queue.h"
#include "features/songs/song_editor_session.h"
#include "features/songs/songs_screen_controller.h"
#include "support/fake_clock.h"
#include "support/in_memory_setlist_repository.h"
#include "support/in_memory_song_repository.h"
#include "support/recording_linked_audio_file_storage.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <memory>

namespace zentrik::testing {

// The songs feature for Qt Quick tests and screenshots: an in-memory song
// repository, a recording file storage, fake time for the auto-save, the
// songs list's controller and what an editor screen needs.
class SongsTestBench : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zentrik::SongsScreenController *list READ list CONSTANT)
    Q_PROPERTY(zentrik::SongEditorDependencies *editor READ editor CONSTANT)
public:
    explicit SongsTestBench(QObject *parent = nullptr);
    ~SongsTestBench() override;

    SongsScreenController *list() const { return _list.get(); }
    SongEditorDependencies *editor() const { return _editor.get(); }

    // Forgets every song and the active editor song.
    Q_INVOKABLE void reset();
    // Stores a song of 32 bars at 120 BPM, 4/4, 2 count-in bars.
    Q_INVOKABLE void addSong(const QString &id, const QString &title, int secondsSinceEpoch = 1700000000);
    // Stores a song with tempo changes, a loop with an alternative ending,
    // events with and without cues, and beat patterns.
    Q_INVOKABLE void addRichSong(const QString &id, const QString &title);
    // Stores `count` songs "song-<n>" (the newest last) with one notification.
    Q_INVOKABLE void addSongs(int count);
    Q_INVOKABLE void deleteSong(const QString &id);
    // The stored song's title, or empty when it is not stored.
    Q_INVOKABLE QString storedTitle(const QString &id) const;
    Q_INVOKABLE int storedStartBpm(const QString &id) const;
    Q_INVOKABLE int saveCount() const;
    // The id of the active editor song, or empty.
    Q_INVOKABLE QString activeSongId() const;
    // Makes the stored song the active editor song.
    Q_INVOKABLE void setActiveSong(const QString &id);
    // Lets fake time pass (auto-save timers fire).
    Q_INVOKABLE void advance(int milliseconds);

private:
    InMemorySongRepository _songs;
    InMemorySetlistRepository _setlists;
    RecordingLinkedAudioFileStorage _storage;
    AudioFileCleanup _cleanup{_songs, _setlists, _storage};
    FakeClock _clock;
    SongEditorSaveQueue _saves;
    SongEditorController _controller{_songs};
    ActiveEditorSongHolder _active;
    LiveViewContextNotifier _liveViewContext;
    std::unique_ptr<SongsScreenController> _list;
    std::unique_ptr<SongEditorDependencies> _editor;
};

}  // namespace zentrik::testing
