#pragma once

#include "core/repositories/database_preset_repository.h"
#include "core/repositories/database_setlist_repository.h"
#include "core/repositories/database_song_repository.h"

#include "db_test_support.h"

namespace zentrik::testing {

// The three database repositories over a database in a new file.
class RepositoryTest : public OpenDatabaseTest {
protected:
    DatabaseSongRepository songs{database->songDao()};
    DatabaseSetlistRepository setlists{database->setlistDao()};
    DatabasePresetRepository presets{database->presetDao()};
};

}  // namespace zentrik::testing
