#pragma once

#include "core/repositories/song_repository.h"
#include "support/in_memory_table.h"
#include "support/operation_gate.h"

#include <map>

namespace zentrik::testing {

// A SongRepository in memory with the stored one's behaviour: saves are
// validated by the real SongWriteValidator, lists are newest first then by id,
// every write re-emits the song watches, and regenerateBeatmap stores what the
// real SongPlaybackBeatmapBuilder builds. Every operation can be held or made
// to fail through gate(operation name).
class InMemorySongRepository final : public SongRepository {
public:
    QCoro::Task<Song> loadSong(std::string songId) override;
    QCoro::Task<std::optional<Song>> getSongById(std::string songId) override;
    QCoro::Task<std::vector<Song>> getAllSongs() override;
    zt::sqlite::Watch<std::vector<Song>> watchAllSongs() override { return _songs.watchAll(); }
    zt::sqlite::Watch<std::vector<SongSummary>> watchSongSummaries() override;
    zt::sqlite::Watch<std::optional<Song>> watchSongById(std::string songId) override {
        return _songs.watchOne(std::move(songId));
    }
    QCoro::Task<void> saveSong(Song song) override;
    QCoro::Task<void> updateSong(Song song) override;
    QCoro::Task<void> deleteSong(std::string songId) override;
    QCoro::Task<void> regenerateBeatmap(std::string songId) override;
    QCoro::Task<SongBeatmap> loadSongBeatmap(std::string songId) override;

    OperationGate &gate(const std::string &operation) { return _gates.gate(operation); }
    // Arranging and checking: stored as given, without validation, gates or
    // notification.
    void put(Song song) { _songs.put(std::move(song)); }
    std::vector<Song> songs() const { return _songs.all(); }
    std::optional<SongBeatmap> storedBeatmap(const std::string &songId) const;
    // Saves that completed.
    std::size_t saveCount() const { return _saveCount; }

private:
    OperationGates _gates;
    InMemoryTable<Song> _songs{"songs", newestFirst<Song>};
    std::map<std::string, SongBeatmap> _beatmaps;
    std::size_t _saveCount = 0;
};

}  // namespace zentrik::testing
