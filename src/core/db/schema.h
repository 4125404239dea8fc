#pragma once

// The fourteen tables of "zentrik.sqlite", column by column. Their order,
// names, types, defaults and cascades are the file format: change them only
// with a migration.

#include "core/db/table_definition.h"

#include <string>
#include <vector>

namespace zentrik::db {

namespace tables {
extern const TableDefinition metronomePresets;
extern const TableDefinition songs;
extern const TableDefinition songTempoChanges;
extern const TableDefinition songLoops;
extern const TableDefinition songLoopAlternativeEndings;
extern const TableDefinition songAlternativeEndingTempoChanges;
extern const TableDefinition songAlternativeEndingEvents;
extern const TableDefinition songAlternativeEndingBeatPatterns;
extern const TableDefinition songEvents;
extern const TableDefinition songBarBeatPatterns;
extern const TableDefinition songBeatmapEntries;
extern const TableDefinition setlists;
extern const TableDefinition setlistItems;
extern const TableDefinition setlistTransitionSteps;
}  // namespace tables

// Every table, parents before their children: the order in which a new file
// creates them.
std::vector<TableRef> schemaEntities();

// One index per cascading foreign-key column, with "sort_order" after it
// ("CREATE INDEX IF NOT EXISTS"): without them every child lookup and every
// cascading delete scans the whole child table, so opening and restoring
// would grow with the square of the library; with the order, a child list
// reads without sorting.
std::vector<std::string> foreignKeyIndexStatements();

}  // namespace zentrik::db
