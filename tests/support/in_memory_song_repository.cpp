/*
 * Keeps songs in an in-memory table and their beatmaps in a separate map under the same ids.
 * Operations wait at their gate first; those that write songs then change the table and finally
 * await changed(), which makes the song watches query again. Saving or updating a song leaves its
 * old beatmap in place until regenerateBeatmap() runs.
 */
#include "support/in_memory_song_repository.h"

#include "core/errors.h"
#include "core/timing/song_playback_beatmap.h"
#include "core/validation/song_write_validator.h"

namespace zentrik::testing {

std::optional<SongBeatmap> InMemorySongRepository::storedBeatmap(const std::string &songId) const {
    const auto found = _beatmaps.find(songId);
    if (found == _beatmaps.end()) return std::nullopt;
    return found->second;
}

zt::sqlite::Watch<std::vector<SongSummary>> InMemorySongRepository::watchSongSummaries() {
    // The mapping runs inside the watch query, on the database's worker, so it uses just the list
    // it is given and no member.
    return _songs.watchAllAs([](const std::vector<Song> &songs) {
        std::vector<SongSummary> summaries;
        for (const Song &song : songs)
            summaries.push_back(
                {song.id(), song.title(), song.startBpm(), song.beatsPerBar(), song.beatUnit()});
        return summaries;
    });
}

QCoro::Task<Song> InMemorySongRepository::loadSong(std::string songId) {
    co_await gate("loadSong").enter();
    auto song = _songs.find(songId);
    if (!song) throw StateError("Song not found: " + songId);
    co_return std::move(*song);
}

QCoro::Task<std::optional<Song>> InMemorySongRepository::getSongById(std::string songId) {
    co_await gate("getSongById").enter();
    co_return _songs.find(songId);
}

QCoro::Task<std::vector<Song>> InMemorySongRepository::getAllSongs() {
    co_await gate("getAllSongs").enter();
    co_return _songs.all();
}

QCoro::Task<void> InMemorySongRepository::saveSong(Song song) {
    // Raised from the call itself, before a task exists, like the stored one.
    SongWriteValidator().validate(song);
    return [](InMemorySongRepository &self, Song song) -> QCoro::Task<void> {
        co_await self.gate("saveSong").enter();
        self._songs.put(std::move(song));
        // Counted after the gate, so a held or failed save does not show in saveCount().
        ++self._saveCount;
        co_await self._songs.changed();
    }(*this, std::move(song));
}

QCoro::Task<void> InMemorySongRepository::updateSong(Song song) {
    SongWriteValidator().validate(song);
    return [](InMemorySongRepository &self, Song song) -> QCoro::Task<void> {
        co_await self.gate("updateSong").enter();
        // Looked up after the gate, so a song deleted while the update was held counts as missing.
        // saveSong() has no such check and also inserts new ids.
        if (!self._songs.find(song.id())) throw StateError("Song not found: " + song.id());
        self._songs.put(std::move(song));
        ++self._saveCount;
        co_await self._songs.changed();
    }(*this, std::move(song));
}

QCoro::Task<void> InMemorySongRepository::deleteSong(std::string songId) {
    co_await gate("deleteSong").enter();
    _songs.erase(songId);
    // Removed with the song, so that a later song under the same id does not inherit the beatmap.
    _beatmaps.erase(songId);
    co_await _songs.changed();
}

QCoro::Task<void> InMemorySongRepository::regenerateBeatmap(std::string songId) {
    co_await gate("regenerateBeatmap").enter();
    auto song = _songs.find(songId);
    if (!song) throw StateError("Cannot regenerate beatmap: song not found (" + songId + ")");
    // Replaces an earlier beatmap. No changed() follows, since the song records that the watches
    // read stay the same.
    _beatmaps.insert_or_assign(songId, SongPlaybackBeatmapBuilder().build(*song));
}

QCoro::Task<SongBeatmap> InMemorySongRepository::loadSongBeatmap(std::string songId) {
    co_await gate("loadSongBeatmap").enter();
    auto beatmap = storedBeatmap(songId);
    if (!beatmap) throw StateError("Beatmap not found for song: " + songId);
    co_return std::move(*beatmap);
}

}  // namespace zentrik::testing
