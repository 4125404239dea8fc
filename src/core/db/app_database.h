#pragma once

#include "core/db/preset_dao.h"
#include "core/db/setlist_dao.h"
#include "core/db/song_dao.h"

#include "sqlite/database.h"

#include <string>
#include <utility>

namespace zentrik {

// The one database of the process: songs, setlists, presets and stored beat
// maps in one SQLite file, reached through its three data-access objects.
// The worker starts at construction; the file opens at the first job, which
// runs the open sequence before anything else: the schema migration, foreign
// keys on, then every song's beat map rebuilt in one transaction, rewriting
// only those that changed. A song whose beat map cannot be rebuilt is logged
// and keeps its stored one. A file on a medium that refuses writes opens for
// reading only (see zt::sqlite::Database), with its stored beat maps as they
// are; it must already be at the current version.
class AppDatabase {
public:
    explicit AppDatabase(std::string path);

    zt::sqlite::Database &database() { return _database; }
    const SongDao &songDao() const { return _songDao; }
    const SetlistDao &setlistDao() const { return _setlistDao; }
    const PresetDao &presetDao() const { return _presetDao; }

    // fn(connection) as one job in one transaction; the data-access objects'
    // synchronous cores called inside join it (see zt::sqlite::Database).
    template <typename Fn>
    auto transaction(Fn fn) {
        return _database.transaction(std::move(fn));
    }

    // Drains the queued jobs, closes the file and joins the worker.
    void close() { _database.close(); }

private:
    static void _open(zt::sqlite::Connection &connection);
    static void _openForReading(zt::sqlite::Connection &connection);
    static void _refreshPersistedSongBeatmaps(zt::sqlite::Connection &connection);

    zt::sqlite::Database _database;
    SongDao _songDao{_database};
    SetlistDao _setlistDao{_database};
    PresetDao _presetDao{_database};
};

}  // namespace zentrik
