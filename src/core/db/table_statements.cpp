/*
 * Builds and runs the inserts, upserts, deletes and selects that work from a table definition.
 * Writes check their insert values first, then form SQL with one placeholder per bound value.
 * Reads pass their result rows through readRows, or take the id alone. Identifiers cannot be bound
 * as parameters, so they enter the text through quoted().
 */
#include "core/db/table_statements.h"

#include <algorithm>

namespace zentrik::db {
namespace {

// Names and placeholders follow the order of the column map, so the parameters must be bound in
// that order too. Columns id and name give ("id", "name") VALUES (?, ?).
std::string insertStatement(const TableDefinition &table, const InsertValue::ColumnMap &columns) {
    std::string names;
    std::string placeholders;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) {
            names += ", ";
            placeholders += ", ";
        }
        names += quoted(columns[i].first);
        placeholders += '?';
    }
    return "INSERT INTO " + quoted(table.name) + " (" + names + ") VALUES (" + placeholders + ")";
}

zt::sqlite::Params paramsOf(InsertValue::ColumnMap columns) {
    std::vector<zt::sqlite::Value> values;
    values.reserve(columns.size());
    for (auto &column : columns) values.push_back(std::move(column.second));
    return zt::sqlite::Params(std::move(values));
}

}  // namespace

void upsertRow(zt::sqlite::Connection &connection, const InsertValue &value) {
    value.requireInsertable();
    const TableDefinition &table = value.table();
    auto columns = value.columnMap();
    // In an ON CONFLICT clause SQLite calls the row that could not be inserted excluded, so each
    // assignment reads like "name" = "excluded"."name".
    const TableRef excluded = TableRef(table).withAlias("excluded");
    std::string sql = insertStatement(table, columns) + " ON CONFLICT (";
    for (std::size_t i = 0; i < table.primaryKey.size(); ++i) {
        if (i > 0) sql += ", ";
        sql += quoted(table.primaryKey[i]);
    }
    sql += ") DO UPDATE SET ";
    // A flag is needed instead of an index test because key columns are skipped: with id first,
    // name is the second column but the first assignment and must have no comma before it.
    bool first = true;
    for (const auto &column : columns) {
        if (std::find(table.primaryKey.begin(), table.primaryKey.end(), column.first) !=
            table.primaryKey.end())
            continue;
        if (!first) sql += ", ";
        first = false;
        sql += quoted(column.first) + " = " + excluded.qualifiedColumn(column.first);
    }
    // The map is moved from only here, once the SQL text has taken its names.
    connection.execute(sql, paramsOf(std::move(columns)));
}

void insertBatch(zt::sqlite::Connection &connection, const std::vector<InsertValue> &values) {
    if (values.empty()) return;
    // Checking the whole list before the transaction opens means that a value failing the check
    // leaves nothing to roll back.
    for (const InsertValue &value : values) value.requireInsertable();
    connection.transaction([&] {
        // Consecutive values of one table and one set of columns share a statement.
        std::size_t start = 0;
        while (start < values.size()) {
            std::vector<zt::sqlite::Params> run;
            std::size_t end = start;
            // Each value is compared with the first of its run. Column sets A, A, B, A make three
            // statements, not two: regrouping would change the write order, which matters when a
            // later row references an earlier one.
            for (; end < values.size() && values[end].sameColumnsAs(values[start]); ++end)
                run.push_back(zt::sqlite::Params(values[end].boundValues()));
            connection.executeMany(insertStatement(values[start].table(), values[start].columnMap()), run);
            start = end;
        }
    });
}

std::int64_t deleteWhere(zt::sqlite::Connection &connection, const TableDefinition &table,
                         std::string_view column, std::string_view key) {
    return connection.execute("DELETE FROM " + quoted(table.name) + " WHERE " + quoted(column) + " = ?",
                              {key});
}

std::vector<std::string> selectIds(zt::sqlite::Connection &connection, const TableDefinition &table) {
    std::vector<std::string> ids;
    for (const auto &row :
         connection.query(R"(SELECT "id" FROM )" + quoted(table.name) + R"( ORDER BY "id")"))
        ids.push_back(row.get<std::string>("id"));
    return ids;
}

std::vector<TableRow> selectChildRows(zt::sqlite::Connection &connection, const TableDefinition &table,
                                      std::string_view parentColumn, std::string_view parentId) {
    // The table must have a sort_order column. Names are selected unqualified, so the rows are
    // read without a prefix.
    const std::string sql = "SELECT " + columnList(table) + " FROM " + quoted(table.name) + " WHERE " +
                            quoted(parentColumn) + R"( = ? ORDER BY "sort_order")";
    return readRows(table, connection.query(sql, {parentId}));
}

std::vector<TableRow> readRows(const TableDefinition &table, const std::vector<zt::sqlite::Row> &rows,
                               std::string_view prefix) {
    std::vector<TableRow> result;
    result.reserve(rows.size());
    for (const auto &row : rows) result.push_back(TableRow::read(table, row, prefix));
    return result;
}

}  // namespace zentrik::db
