/*
 * Records a write or rebuild after the inner call has finished, so one that throws leaves the
 * counts unchanged.
 */
#include "support/counting_song_repository.h"

namespace zentrik::testing {

QCoro::Task<void> CountingSongRepository::saveSong(Song song) {
    // Copied first, because the song itself is moved into the inner call.
    Song written = song;
    co_await _inner.saveSong(std::move(song));
    _writes.push_back(std::move(written));
}

QCoro::Task<void> CountingSongRepository::updateSong(Song song) {
    Song written = song;
    co_await _inner.updateSong(std::move(song));
    _writes.push_back(std::move(written));
}

QCoro::Task<void> CountingSongRepository::regenerateBeatmap(std::string songId) {
    co_await _inner.regenerateBeatmap(std::move(songId));
    ++_rebuilds;
}

}  // namespace zentrik::testing
