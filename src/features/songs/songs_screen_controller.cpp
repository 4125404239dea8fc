/*
 * Turns the repository's stream of song summaries into the list state the view binds to, and runs
 * the view's create, rename and delete actions as coroutines. The actions don't touch the list
 * state: they write to the repository, and the rows change when the stream delivers again. The
 * invokable methods start these coroutines and return at once, while a caller that needs the end
 * of a flow awaits the Task methods.
 */
#include "features/songs/songs_screen_controller.h"

#include "core/domain/whitespace.h"
#include "core/files/audio_file_cleanup.h"
#include "core/repositories/song_repository.h"
#include "features/live/live_view_context.h"
#include "features/songs/song_editor_texts.h"

#include "async/unawaited.h"

namespace zentrik {

SongsScreenController::SongsScreenController(Services services, QObject *parent)
    : QObject(parent), _services(std::move(services)) {
    // The callbacks write _state through this. _subscription is declared after _state, so it is
    // destroyed first.
    _subscription = _services.songs.watchSongSummaries().listen(
        [this](const std::vector<SongSummary> &songs) { showSongs(songs); },
        [this](const std::exception_ptr &error) {
            // Built afresh, so an error replaces the rows shown before. isEmpty stays false
            // because errorText is set, which keeps a failed list apart from an empty one.
            SongsListState state;
            state.isLoading = false;
            try {
                // An exception_ptr gives no access to its exception, so it is rethrown here to
                // reach what().
                std::rethrow_exception(error);
            } catch (const std::exception &failure) {
                state.errorText = QStringLiteral("Error: ") + QString::fromStdString(failure.what());
            }
            _state = std::move(state);
            emit stateChanged();
        });
}

void SongsScreenController::showSongs(const std::vector<SongSummary> &songs) {
    SongsListState state;
    // The default is true, so this must be cleared even when no songs came; only then does isEmpty
    // report an empty list.
    state.isLoading = false;
    state.rows.reserve(static_cast<qsizetype>(songs.size()));
    for (const SongSummary &song : songs) {
        state.rows.append(QVariant::fromValue(SongListRow{
            .songId = QString::fromStdString(song.id),
            .title = QString::fromStdString(song.title),
            .subtitle =
                QString::fromStdString(tempoMeterText(song.startBpm, song.beatsPerBar, song.beatUnit)),
        }));
    }
    _state = std::move(state);
    emit stateChanged();
}

Song SongsScreenController::newSong(std::string id, std::string title, DateTime createdAt) {
    return Song({
        .id = std::move(id),
        .title = std::move(title),
        .createdAt = createdAt,
        .startBpm = 120,
        .beatsPerBar = 4,
        .beatUnit = 4,
        .countInBars = 2,
        .endBar = 32,
        .tempoChanges = {},
        .loops = {},
        .songEvents = {},
        .beatPatterns = {},
        .linkedAudio = std::nullopt,
    });
}

QCoro::Task<void> SongsScreenController::createSong(std::string title) {
    Song song = newSong(_services.newId(), std::move(title), _services.now());
    // Copied out because the song is moved into saveSong. regenerateBeatmap gets only the id, so
    // the song has to be stored first.
    const std::string id = song.id();
    SongRepository &songs = _services.songs;
    co_await songs.saveSong(std::move(song));
    co_await songs.regenerateBeatmap(id);
}

QCoro::Task<void> SongsScreenController::renameSong(std::string songId, std::string title) {
    SongRepository &songs = _services.songs;
    // Renamed from the stored version, so that the list's copy, which may
    // predate the editor's last save, never overwrites that save.
    std::optional<Song> stored = co_await songs.getSongById(songId);
    // A song deleted in the meantime is not written, so a rename can't bring it back.
    if (!stored) co_return;
    Song renamed = stored->copyWith({.title = std::string(trimWhitespace(title))});
    co_await songs.updateSong(std::move(renamed));
}

QCoro::Task<void> SongsScreenController::deleteSong(std::string songId) {
    SongRepository &songs = _services.songs;
    // Read before the delete, because the stored song names the files to clean up. The cleanup
    // comes after the delete, since files that a stored record still names are kept and this
    // song's own record would count.
    std::optional<Song> song = co_await songs.getSongById(songId);
    co_await songs.deleteSong(songId);
    if (song) cleanupSongAudioFiles(*song);
}

QCoro::Task<void> SongsScreenController::deleteConfirmed(std::string songId) {
    ActiveEditorSongHolder &active = _services.activeEditorSong;
    co_await deleteSong(songId);
    // Compared once the delete has finished, so another song that became active in the meantime is
    // left alone. If the delete throws, this line is not reached and the active song stays.
    if (active.value() && active.value()->id() == songId) active.clear();
}

// The storage deletes only files inside the application's own folder, so a
// file the user linked from elsewhere is never removed; nor is one that
// another song or a setlist step still names.
void SongsScreenController::cleanupSongAudioFiles(const Song &song) {
    AudioFileCleanup &cleanup = _services.cleanup;
    if (song.linkedAudio())
        zt::async::unawaited(cleanup.deleteUnused({song.linkedAudio()->filePath()}, _logger.name(),
                                                  "Failed to delete linked audio on song delete."));
    zt::async::unawaited(cleanup.deleteUnused(songCueFiles(song), _logger.name(),
                                              "Failed to delete custom cue file on song delete."));
}

void SongsScreenController::create(const QString &title) {
    // The text is converted to a std::string that the coroutine holds by value, so the flow can
    // outlive the caller's QString.
    zt::async::unawaited(createSong(title.toStdString()));
}

void SongsScreenController::rename(const QString &songId, const QString &title) {
    zt::async::unawaited(renameSong(songId.toStdString(), title.toStdString()));
}

void SongsScreenController::remove(const QString &songId) {
    zt::async::unawaited(deleteConfirmed(songId.toStdString()));
}

QString SongsScreenController::nameFromInput(const QString &text) const {
    return QString::fromStdString(songNameFromInput(text.toStdString()).value_or(""));
}

QString SongsScreenController::deleteQuestion(const QString &title) const {
    return QString::fromStdString(deleteSongQuestion(title.toStdString()));
}

}  // namespace zentrik
