/*
 * Passes song calls to the DAO, adding a not-found error to the plain load and validation to both
 * writes of a whole song.
 */
#include "core/repositories/database_song_repository.h"

#include "core/errors.h"

namespace zentrik {

QCoro::Task<Song> DatabaseSongRepository::loadSong(std::string songId) {
    // The id is passed without a move because the error message below still needs it.
    std::optional<Song> song = co_await _dao.getSongById(songId);
    if (!song) throw StateError("Song not found: " + songId);
    co_return std::move(*song);
}

// The counterpart of loadSong for callers to whom a missing song is a normal answer: the empty
// optional is passed on.
QCoro::Task<std::optional<Song>> DatabaseSongRepository::getSongById(std::string songId) {
    return _dao.getSongById(std::move(songId));
}

QCoro::Task<std::vector<Song>> DatabaseSongRepository::getAllSongs() {
    return _dao.getAllSongs();
}

zt::sqlite::Watch<std::vector<Song>> DatabaseSongRepository::watchAllSongs() {
    return _dao.watchAllSongs();
}

zt::sqlite::Watch<std::vector<SongSummary>> DatabaseSongRepository::watchSongSummaries() {
    return _dao.watchSongSummaries();
}

zt::sqlite::Watch<std::optional<Song>> DatabaseSongRepository::watchSongById(std::string songId) {
    return _dao.watchSongById(std::move(songId));
}

// Not a coroutine: a record that fails validation raises here, to the caller,
// before any job reaches the database.
QCoro::Task<void> DatabaseSongRepository::saveSong(Song song) {
    _validator.validate(song);
    return _dao.saveSong(std::move(song));
}

QCoro::Task<void> DatabaseSongRepository::updateSong(Song song) {
    // Validates before the move and outside any coroutine, as saveSong does, so an invalid song
    // never reaches the DAO.
    _validator.validate(song);
    return _dao.updateSong(std::move(song));
}

QCoro::Task<void> DatabaseSongRepository::deleteSong(std::string songId) {
    co_await _dao.deleteSong(std::move(songId));
}

QCoro::Task<void> DatabaseSongRepository::regenerateBeatmap(std::string songId) {
    return _dao.regenerateBeatmap(std::move(songId));
}

// The not-found check of loadSong is not applied here; an unknown id gets whatever answer the DAO
// gives.
QCoro::Task<SongBeatmap> DatabaseSongRepository::loadSongBeatmap(std::string songId) {
    return _dao.getSongBeatmap(std::move(songId));
}

}  // namespace zentrik
