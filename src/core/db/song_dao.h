#pragma once

#include "core/domain/song.h"
#include "core/domain/song_beatmap.h"
#include "core/domain/song_summary.h"

#include "sqlite/database.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

// Songs with their whole tempo map, and their stored beat maps, in the ten
// song tables. Child lists keep their order through "sort_order"; every child
// row keeps its record's id.
//
// The static functions are the synchronous cores: they take the connection
// and run on the database worker, so that callers compose them inside one
// job or one transaction (a transaction opened inside another joins it).
// The member functions are the asynchronous fronts: each runs one job and
// resumes on the UI thread. Nothing here catches or logs.
class SongDao {
public:
    explicit SongDao(zt::sqlite::Database &database) : _database(database) {}

    // The song fully loaded, or none. Read whole in one job.
    QCoro::Task<std::optional<Song>> getSongById(std::string id) const;
    // Every song, newest first (created_at descending, then id ascending).
    QCoro::Task<std::vector<Song>> getAllSongs() const;
    // getAllSongs, on listening and after every commit that wrote "songs".
    zt::sqlite::Watch<std::vector<Song>> watchAllSongs() const;
    // The summaries of every song in the order of getAllSongs, read from the
    // songs table alone, on listening and after every commit that wrote "songs".
    zt::sqlite::Watch<std::vector<SongSummary>> watchSongSummaries() const;
    // The song or none, on listening and after every commit that wrote "songs".
    zt::sqlite::Watch<std::optional<Song>> watchSongById(std::string id) const;
    // The song and all its children in one transaction; the stored beat map
    // is left as it was.
    QCoro::Task<void> saveSong(Song song) const;
    // saveSong for a song that is stored: StateError "Song not found: <id>",
    // and nothing written, when no song has its id (checked in the same
    // transaction, so a song deleted meanwhile is never written back).
    QCoro::Task<void> updateSong(Song song) const;
    // The number of songs removed (0 or 1); children and the beat map go by cascade.
    QCoro::Task<std::int64_t> deleteSong(std::string id) const;
    // Rebuilds the song's beat map from the stored song and replaces the
    // stored one, in one transaction.
    QCoro::Task<void> regenerateBeatmap(std::string songId) const;
    // The stored beat map; StateError when the song has none.
    QCoro::Task<SongBeatmap> getSongBeatmap(std::string songId) const;

    static std::optional<Song> getSongById(zt::sqlite::Connection &connection, std::string_view id);
    static std::vector<Song> getAllSongs(zt::sqlite::Connection &connection);
    // Every song in the order of getAllSongs, read with one query per table.
    // Without unreadable, the first song that cannot be read ends it with
    // that error; with it, such a song is handed to unreadable and skipped.
    static void forEachSong(
        zt::sqlite::Connection &connection, const std::function<void(Song)> &visit,
        const std::function<void(const std::string &id, std::exception_ptr error)> &unreadable);
    static std::vector<SongSummary> getSongSummaries(zt::sqlite::Connection &connection);
    // The ids of every song in the order of getAllSongs, without loading them.
    static std::vector<std::string> songIds(zt::sqlite::Connection &connection);
    // Upsert of the songs row, then per child list a delete and one batch.
    static void saveSong(zt::sqlite::Connection &connection, const Song &song);
    static void updateSong(zt::sqlite::Connection &connection, const Song &song);
    static std::int64_t deleteSong(zt::sqlite::Connection &connection, std::string_view id);
    // StateError "Cannot regenerate beatmap: song not found (<id>)" when absent.
    static void regenerateBeatmap(zt::sqlite::Connection &connection, std::string_view songId);
    // StateError "Beatmap not found for song: <id>" when no rows are stored.
    static SongBeatmap getSongBeatmap(zt::sqlite::Connection &connection, std::string_view songId);
    // Builds the song's beat map and stores it in place of its stored rows
    // (a delete and one batch); rows that already hold it are left alone.
    static void replaceBeatmap(zt::sqlite::Connection &connection, const Song &song);
    // replaceBeatmap for every song in one transaction, the songs and the
    // stored rows each read in bulk. A song that cannot be read or built is
    // handed to skipped and keeps its stored rows; a database error ends it.
    static void refreshAllBeatmaps(
        zt::sqlite::Connection &connection,
        const std::function<void(const std::string &id, std::exception_ptr error)> &skipped);

private:
    zt::sqlite::Database &_database;
};

}  // namespace zentrik
