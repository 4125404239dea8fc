#pragma once

#include "core/db/app_database.h"

#include <QString>

#include <memory>

namespace zentrik {

// "zentrik.sqlite" in the per-user application-support directory.
QString appDatabasePath();

// The database over appDatabasePath(), its folder created when missing. The
// first call also points SQLite's temporary files at the per-user temporary
// directory, before any connection of the process opens. The provider that
// owns the result closes it when disposed.
std::unique_ptr<AppDatabase> createAppDatabase();

}  // namespace zentrik
