#pragma once

// The statements the data-access objects run over table definitions: every
// value a bound parameter, every insert value checked
// (InsertValue::requireInsertable) before any SQL runs.

#include "core/db/insert_value.h"
#include "core/db/table_row.h"

#include "sqlite/connection.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik::db {

// INSERT ... ON CONFLICT ("id") DO UPDATE SET every other column: an existing
// row is updated in place, never deleted and re-inserted, so nothing cascades.
void upsertRow(zt::sqlite::Connection &connection, const InsertValue &value);

// Plain INSERTs of every value in order, all or nothing; an empty list writes
// nothing. Every value is checked before the first is written.
void insertBatch(zt::sqlite::Connection &connection, const std::vector<InsertValue> &values);

// DELETE FROM table WHERE column = key; the number of rows removed.
std::int64_t deleteWhere(zt::sqlite::Connection &connection, const TableDefinition &table,
                         std::string_view column, std::string_view key);

// The "id" of every row of the table, by id.
std::vector<std::string> selectIds(zt::sqlite::Connection &connection, const TableDefinition &table);

// The rows of a child table under one parent, by "sort_order".
std::vector<TableRow> selectChildRows(zt::sqlite::Connection &connection, const TableDefinition &table,
                                      std::string_view parentColumn, std::string_view parentId);

// Reads every result row as a row of the table (see TableRow::read).
std::vector<TableRow> readRows(const TableDefinition &table, const std::vector<zt::sqlite::Row> &rows,
                               std::string_view prefix = {});

}  // namespace zentrik::db
