// Qt Quick Test runner for the song editor with its record dialogs: each
// engine gets an App over a desktop container whose songs live in a real
// database file, with fake audio, file picking and time (SongEditorRig
// stores songs, moves time on and reads what was written).

#include "app/app.h"
#include "core/db/app_database.h"
#include "core/providers/app_providers.h"
#include "core/providers/file_export_providers.h"
#include "core/repositories/database_song_repository.h"
#include "features/songs/songs_providers.h"

#include "db_test_support.h"
#include "support/fake_app_services.h"
#include "support/fake_clock.h"
#include "support/fake_linked_audio_files.h"
#include "support/recording_linked_audio_file_storage.h"

#include <QQmlEngine>
#include <QtQuickTest>

namespace zentrik::testing {

class SongEditorRig final : public QObject {
    Q_OBJECT

public:
    SongEditorRig(SongRepository &songs, FakeClock &clock, zt::providers::Container &container)
        : _songs(songs), _clock(clock), _container(container) {}

    // Stores a song of 8 bars at 100 BPM in 4/4.
    Q_INVOKABLE void storeSong(const QString &id, const QString &title) {
        QCoro::waitFor(_songs.saveSong(plainSong(id.toStdString(), at(1700000000), title.toStdString())));
    }
    // Moves time on and waits for the saves it started.
    Q_INVOKABLE void advance(int milliseconds) {
        _clock.advance(std::chrono::milliseconds(milliseconds));
        QCoro::waitFor(_container.read(songEditorSaveQueueProvider).whenIdle());
    }
    // The stored song's tempo changes, each as "bar B: T BPM N/U".
    Q_INVOKABLE QStringList storedTempoChanges(const QString &id) const {
        QStringList changes;
        const std::optional<Song> song = QCoro::waitFor(_songs.getSongById(id.toStdString()));
        if (!song) return changes;
        for (const SongTempoChange &change : song->tempoChanges())
            changes.append(QStringLiteral("bar %1: %2 BPM %3/%4")
                               .arg(change.barIndex())
                               .arg(change.bpm())
                               .arg(change.beatsPerBar())
                               .arg(change.beatUnit()));
        return changes;
    }

private:
    SongRepository &_songs;
    FakeClock &_clock;
    zt::providers::Container &_container;
};

class SongEditorTestSetup : public QObject {
    Q_OBJECT

public:
    SongEditorTestSetup() {
        qmlRegisterSingletonInstance("Zentrik.SongEditorTest", 1, 0, "SongEditorRig", &_rig);
    }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine) { _app.attachTo(*engine); }
    // Editors left when their engine went still save: the chains end before
    // the database closes.
    void cleanupTestCase() { QCoro::waitFor(_container.read(songEditorSaveQueueProvider).whenIdle()); }

private:
    std::vector<zt::providers::Override> overrides() {
        std::vector<zt::providers::Override> all = _services.overrides(AppVariant::desktop);
        all.push_back(songRepositoryProvider.overrideWithInstance(_songs));
        all.push_back(timerFactoryProvider.overrideWithInstance(_clock));
        all.push_back(linkedAudioFileStorageProvider.overrideWithInstance(_storage));
        all.push_back(linkedAudioPickerProvider.overrideWithInstance(_picker));
        all.push_back(linkedAudioImportServiceProvider.overrideWithInstance(_importer));
        return all;
    }

    TemporaryDatabaseFile _file;
    std::unique_ptr<AppDatabase> _database = _file.open();
    DatabaseSongRepository _songs{_database->songDao()};
    FakeClock _clock;
    FakeAppServices _services;
    RecordingLinkedAudioFileStorage _storage;
    FakeLinkedAudioPicker _picker;
    FakeLinkedAudioImportService _importer;
    zt::providers::Container _container{overrides()};
    App _app{_container};
    SongEditorRig _rig{_songs, _clock, _container};
};

}  // namespace zentrik::testing

QUICK_TEST_MAIN_WITH_SETUP(zentrik_song_editor_qml, zentrik::testing::SongEditorTestSetup)

#include "song_editor_test_main.moc"
