/*
 * Moves a database file from its stored version to the current one inside a single transaction. A
 * file at version 0 gets the tables built from today's definitions, while an older one passes
 * through each step it has not had yet. The indexes follow in both cases, and the version number
 * is written last.
 */
#include "core/db/migrations.h"

#include "core/db/schema.h"

namespace zentrik::db {

void migrateSchema(zt::sqlite::Connection &connection) {
    connection.transaction([&] {
        const std::int64_t stored = connection.userVersion();
        if (stored == 0) {
            createSchema(connection);
        } else if (stored != schemaVersion) {
            upgradeSchema(connection, stored);
        }
        // This runs for a current file too, where IF NOT EXISTS makes it a no-op. It has to follow
        // the table work, because below version 3 some indexed tables do not exist until then.
        for (const std::string &statement : foreignKeyIndexStatements()) connection.execute(statement);
        if (stored != schemaVersion) connection.setUserVersion(schemaVersion);
    });
}

void createSchema(zt::sqlite::Connection &connection) {
    for (const TableRef &table : schemaEntities())
        connection.execute(createTableStatement(table.definition()));
}

void upgradeSchema(zt::sqlite::Connection &connection, std::int64_t storedVersion) {
    // The steps are separate checks in ascending order, so version 1 runs all three and version 3
    // only the last.
    if (storedVersion < 2) {
        connection.execute(
            "ALTER TABLE metronome_presets ADD COLUMN click_sound_set TEXT NOT NULL DEFAULT 'tock'");
        connection.execute(
            "ALTER TABLE metronome_presets ADD COLUMN master_volume_percent INTEGER NOT NULL DEFAULT 100");
    }
    if (storedVersion < 3) {
        for (const TableDefinition *table :
             {&tables::songLoopAlternativeEndings, &tables::songAlternativeEndingTempoChanges,
              &tables::songAlternativeEndingEvents, &tables::songAlternativeEndingBeatPatterns,
              &tables::songBeatmapEntries})
            connection.execute(createTableStatement(*table));
    }
    if (storedVersion < 4) {
        connection.execute("ALTER TABLE songs DROP COLUMN linked_audio_bookmark_base64");
        connection.execute("ALTER TABLE song_events DROP COLUMN audio_cue_custom_file_bookmark_base64");
        // Before version 3 the table was only just created, without the column.
        if (storedVersion == 3)
            connection.execute(
                "ALTER TABLE song_alternative_ending_events DROP COLUMN "
                "audio_cue_custom_file_bookmark_base64");
        connection.execute(
            "ALTER TABLE setlist_transition_steps DROP COLUMN audio_cue_custom_file_bookmark_base64");
    }
}

}  // namespace zentrik::db
