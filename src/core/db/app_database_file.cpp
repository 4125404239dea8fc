/*
 * Places the library file in the per-user data folder, makes that folder, and hands the path to a
 * new AppDatabase.
 */
#include "core/db/app_database_file.h"

#include "sqlite/connection.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

namespace zentrik {

QString appDatabasePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/zentrik.sqlite";
}

std::unique_ptr<AppDatabase> createAppDatabase() {
    static std::once_flag temporaryDirectorySet;
    // Must come before the AppDatabase is made, whose worker may open a connection as soon as a
    // job arrives.
    std::call_once(temporaryDirectorySet,
                   [] { zt::sqlite::setTemporaryDirectory(QDir::tempPath().toStdString()); });
    const QString path = appDatabasePath();
    // SQLite creates the file but not its folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return std::make_unique<AppDatabase>(path.toStdString());
}

}  // namespace zentrik
