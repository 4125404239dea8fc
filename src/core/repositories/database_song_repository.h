/*
 * Puts validation and a not-found rule between users of the SongRepository interface and the DAO,
 * to which the methods otherwise hand their arguments.
 */
#pragma once

#include "core/db/song_dao.h"
#include "core/repositories/song_repository.h"
#include "core/validation/song_write_validator.h"

namespace zentrik {

// SongRepository over the database's SongDao: saves are validated, loads add
// the not-found rule, everything else is forwarded unchanged. Owns nothing.
class DatabaseSongRepository final : public SongRepository {
public:
    explicit DatabaseSongRepository(const SongDao &dao, SongWriteValidator validator = {})
        : _dao(dao), _validator(validator) {}

    // Fails with StateError when the id has no song; getSongById returns an empty optional
    // instead.
    QCoro::Task<Song> loadSong(std::string songId) override;
    QCoro::Task<std::optional<Song>> getSongById(std::string songId) override;
    QCoro::Task<std::vector<Song>> getAllSongs() override;
    zt::sqlite::Watch<std::vector<Song>> watchAllSongs() override;
    zt::sqlite::Watch<std::vector<SongSummary>> watchSongSummaries() override;
    zt::sqlite::Watch<std::optional<Song>> watchSongById(std::string songId) override;
    // A validation failure is thrown by the call itself, for updateSong too, so a caller must
    // guard the call and not only the co_await.
    QCoro::Task<void> saveSong(Song song) override;
    QCoro::Task<void> updateSong(Song song) override;
    QCoro::Task<void> deleteSong(std::string songId) override;
    QCoro::Task<void> regenerateBeatmap(std::string songId) override;
    QCoro::Task<SongBeatmap> loadSongBeatmap(std::string songId) override;

private:
    // Held by reference, so the DAO has to outlive this repository.
    const SongDao &_dao;
    SongWriteValidator _validator;
};

}  // namespace zentrik
