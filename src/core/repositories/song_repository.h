#pragma once

#include "core/domain/song.h"
#include "core/domain/song_beatmap.h"
#include "core/domain/song_summary.h"

#include "sqlite/watch.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// The one door through which the rest of the application reads and writes
// songs and their stored beat maps. Called on the UI thread. An operation
// issued inside a running transaction of the same database joins it.
class SongRepository {
public:
    // The song; StateError "Song not found: <id>" when absent.
    virtual QCoro::Task<Song> loadSong(std::string songId) = 0;
    // The song, or none when absent.
    virtual QCoro::Task<std::optional<Song>> getSongById(std::string songId) = 0;
    // Newest first.
    virtual QCoro::Task<std::vector<Song>> getAllSongs() = 0;
    virtual zt::sqlite::Watch<std::vector<Song>> watchAllSongs() = 0;
    // What the songs list shows of every song, in the order of getAllSongs,
    // without loading their tempo maps; re-emits after every write.
    virtual zt::sqlite::Watch<std::vector<SongSummary>> watchSongSummaries() = 0;
    virtual zt::sqlite::Watch<std::optional<Song>> watchSongById(std::string songId) = 0;
    // Validates first: a failing rule raises its InvalidArgumentError from
    // this call, before any task exists. The stored beat map is left as it
    // was; callers regenerate it after saving.
    virtual QCoro::Task<void> saveSong(Song song) = 0;
    // saveSong for a stored song only: validates like saveSong, then fails
    // with StateError "Song not found: <id>" without writing when the song is
    // no longer stored, so an editor never brings back a deleted song.
    virtual QCoro::Task<void> updateSong(Song song) = 0;
    // An id that no song has deletes nothing and is no error.
    virtual QCoro::Task<void> deleteSong(std::string songId) = 0;
    // Rebuilds the stored beat map from the stored song; StateError
    // "Cannot regenerate beatmap: song not found (<id>)" when absent.
    virtual QCoro::Task<void> regenerateBeatmap(std::string songId) = 0;
    // The stored beat map; StateError "Beatmap not found for song: <id>"
    // when the song has none.
    virtual QCoro::Task<SongBeatmap> loadSongBeatmap(std::string songId) = 0;
};

}  // namespace zentrik
