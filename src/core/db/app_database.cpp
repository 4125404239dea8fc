#include "core/db/app_database.h"

#include "core/db/migrations.h"
#include "core/errors.h"

#include "log/logger.h"

namespace zentrik {
namespace {

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("AppDatabase");
    return instance;
}

void logSkippedSong(const std::string &id, std::string error) {
    logger().severe("Could not rebuild the beat map of song " + id + "; its stored beat map is kept.",
                    std::move(error));
}

}  // namespace

AppDatabase::AppDatabase(std::string path)
    // Foreign keys stay off until the migration has run: SQLite cannot switch
    // them inside its transaction.
    : _database(std::move(path), zt::sqlite::ConnectionOptions{.foreignKeys = false}, &AppDatabase::_open) {}

void AppDatabase::_open(zt::sqlite::Connection &connection) {
    if (connection.readOnly()) {
        _openForReading(connection);
        return;
    }
    db::migrateSchema(connection);
    connection.setForeignKeys(true);
    _refreshPersistedSongBeatmaps(connection);
}

// A library on a full or read-only disk is still shown as it was last
// written: nothing is migrated or rebuilt, and every write fails.
void AppDatabase::_openForReading(zt::sqlite::Connection &connection) {
    const std::int64_t stored = connection.userVersion();
    if (stored != db::schemaVersion)
        throw StateError("The library " + connection.path() + " cannot be written, and its version " +
                         std::to_string(stored) + " needs an upgrade to " +
                         std::to_string(db::schemaVersion) + " before it can be read.");
    connection.setForeignKeys(true);
}

// One bad song must not lock the user out of the whole library (nor out of
// restoring a backup over it): a song that cannot be loaded or built keeps its
// old beat-map rows. Database failures still fail the open.
void AppDatabase::_refreshPersistedSongBeatmaps(zt::sqlite::Connection &connection) {
    SongDao::refreshAllBeatmaps(connection, [](const std::string &id, const std::exception_ptr &error) {
        logSkippedSong(id, errorText(error));
    });
}

}  // namespace zentrik
