#include "core/db/app_database.h"

#include "core/db/migrations.h"
#include "core/errors.h"

#include "log/logger.h"
#include "sqlite/error.h"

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
    db::migrateSchema(connection);
    connection.setForeignKeys(true);
    _refreshPersistedSongBeatmaps(connection);
}

// One bad song must not lock the user out of the whole library (nor out of
// restoring a backup over it): a song that cannot be loaded or built keeps its
// old beat-map rows. Database failures still fail the open.
void AppDatabase::_refreshPersistedSongBeatmaps(zt::sqlite::Connection &connection) {
    for (const std::string &id : SongDao::songIds(connection)) {
        try {
            SongDao::regenerateBeatmap(connection, id);
        } catch (const Error &error) {
            logSkippedSong(id, errorText(error));
        } catch (const zt::sqlite::RowError &error) {
            logSkippedSong(id, error.what());
        }
    }
}

}  // namespace zentrik
