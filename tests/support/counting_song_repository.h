#pragma once

#include "core/repositories/song_repository.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zentrik::testing {

// A SongRepository that forwards every call to another one (the real one over
// a database file) and counts the writes and beat-map rebuilds that
// completed, so that tests see how often an editor wrote.
class CountingSongRepository final : public SongRepository {
public:
    explicit CountingSongRepository(SongRepository &inner) : _inner(inner) {}

    QCoro::Task<Song> loadSong(std::string songId) override { return _inner.loadSong(std::move(songId)); }
    QCoro::Task<std::optional<Song>> getSongById(std::string songId) override {
        return _inner.getSongById(std::move(songId));
    }
    QCoro::Task<std::vector<Song>> getAllSongs() override { return _inner.getAllSongs(); }
    zt::sqlite::Watch<std::vector<Song>> watchAllSongs() override { return _inner.watchAllSongs(); }
    zt::sqlite::Watch<std::vector<SongSummary>> watchSongSummaries() override {
        return _inner.watchSongSummaries();
    }
    zt::sqlite::Watch<std::optional<Song>> watchSongById(std::string songId) override {
        return _inner.watchSongById(std::move(songId));
    }
    QCoro::Task<void> saveSong(Song song) override;
    QCoro::Task<void> updateSong(Song song) override;
    QCoro::Task<void> deleteSong(std::string songId) override { return _inner.deleteSong(std::move(songId)); }
    QCoro::Task<void> regenerateBeatmap(std::string songId) override;
    QCoro::Task<SongBeatmap> loadSongBeatmap(std::string songId) override {
        return _inner.loadSongBeatmap(std::move(songId));
    }

    // Completed saveSong and updateSong calls, with the songs they wrote.
    const std::vector<Song> &writes() const { return _writes; }
    std::size_t rebuildCount() const { return _rebuilds; }

private:
    SongRepository &_inner;
    std::vector<Song> _writes;
    std::size_t _rebuilds = 0;
};

}  // namespace zentrik::testing
