#pragma once

#include "core/export/export_engine.h"
#include "core/repositories/setlist_repository.h"
#include "core/repositories/song_repository.h"

namespace zentrik {

// The export's loaders over the repositories, so that the repositories know
// nothing of the export. The repositories must outlive it. UI thread.
class RepositoryExportSourceLoader final : public SongExportSourceLoader, public SetlistExportSourceLoader {
public:
    RepositoryExportSourceLoader(SongRepository &songs, SetlistRepository &setlists)
        : _songs(songs), _setlists(setlists) {}

    QCoro::Task<Song> loadSong(std::string songId) override { return _songs.loadSong(std::move(songId)); }
    QCoro::Task<Setlist> loadSetlist(std::string setlistId) override {
        return _setlists.loadSetlist(std::move(setlistId));
    }

private:
    SongRepository &_songs;
    SetlistRepository &_setlists;
};

}  // namespace zentrik
