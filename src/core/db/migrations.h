#pragma once

// The schema version of "zentrik.sqlite" (SQLite's user version) and the steps
// that bring a file to it.

#include "sqlite/connection.h"

#include <cstdint>

namespace zentrik::db {

inline constexpr std::int64_t schemaVersion = 4;

// Brings the file to schemaVersion: a new file (version 0) gets every table,
// any other version than the current one runs the upgrade step. The step and
// the new version commit together in one transaction, so a failing step
// leaves the file exactly as it was and the next start retries from there.
// Run it with foreign keys off (SQLite cannot switch them inside a transaction).
void migrateSchema(zt::sqlite::Connection &connection);

// Every table, parents first ("CREATE TABLE IF NOT EXISTS").
void createSchema(zt::sqlite::Connection &connection);

// From a stored version below 2: the preset columns "click_sound_set" and
// "master_volume_percent"; below 3: the five tables of alternative endings and
// beat maps; below 4: the bookmark columns dropped.
void upgradeSchema(zt::sqlite::Connection &connection, std::int64_t storedVersion);

}  // namespace zentrik::db
