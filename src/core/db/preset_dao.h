#pragma once

#include "core/domain/metronome_preset.h"

#include "sqlite/database.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

// Metronome presets in "metronome_presets", one row each.
//
// Static functions: synchronous cores on the database worker (see SongDao);
// member functions: asynchronous fronts, one job each. Nothing here catches
// or logs.
class PresetDao {
public:
    explicit PresetDao(zt::sqlite::Database &database) : _database(database) {}

    // By name (SQLite's byte order), then id.
    QCoro::Task<std::vector<MetronomePreset>> getAllPresets() const;
    // On listening and after every commit that wrote "metronome_presets".
    zt::sqlite::Watch<std::vector<MetronomePreset>> watchAllPresets() const;
    // One upsert of the preset row.
    QCoro::Task<void> savePreset(MetronomePreset preset) const;
    // The number of presets removed (0 or 1).
    QCoro::Task<std::int64_t> deletePreset(std::string id) const;

    static std::vector<MetronomePreset> getAllPresets(zt::sqlite::Connection &connection);
    // The id of every preset, without loading them.
    static std::vector<std::string> presetIds(zt::sqlite::Connection &connection);
    static void savePreset(zt::sqlite::Connection &connection, const MetronomePreset &preset);
    static std::int64_t deletePreset(zt::sqlite::Connection &connection, std::string_view id);

private:
    zt::sqlite::Database &_database;
};

}  // namespace zentrik
