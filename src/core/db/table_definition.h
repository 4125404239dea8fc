#pragma once

// Column-by-column descriptions of the database's tables, from which their
// CREATE statements, row readers and insert values are all formed, so that
// the fourteen tables share one set of mechanics.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik::db {

// How a column's values are held in rows: booleans and date-times are
// INTEGER columns in SQL (1/0, whole seconds since 1970 UTC).
enum class ColumnKind { text, integer, boolean, dateTime };

struct ColumnDefinition {
    std::string_view name;   // SQL column name
    std::string_view field;  // name of the row field and insert slot
    ColumnKind kind;
    bool nullable = false;
    std::string_view defaultSql = {};  // SQL literal after DEFAULT; empty for none
    std::string_view parent = {};      // table whose id this column references, cascading on delete

    // "TEXT" or "INTEGER".
    std::string_view sqlType() const;
};

struct TableDefinition {
    std::string_view name;                  // SQL table name
    std::string_view rowClass;              // "SongRow"
    std::string_view insertClass;           // "SongsCompanion"
    std::vector<ColumnDefinition> columns;  // in creation order
    std::vector<std::string_view> primaryKey = {"id"};

    // The index of the column with that SQL name; a programming error when absent.
    std::size_t columnIndex(std::string_view columnName) const;
    // The index of the column whose field has that name, or none.
    std::optional<std::size_t> fieldIndex(std::string_view field) const;
};

// Mixes one more hash into a running one (boost's combination).
constexpr std::size_t combineHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// "\"name\"".
std::string quoted(std::string_view identifier);

// "CREATE TABLE IF NOT EXISTS "t" (<columns>, PRIMARY KEY ("id"));"
std::string createTableStatement(const TableDefinition &table);

// One table as a query names it: the table itself, or under an alias. Two are
// equal when they describe the same table under the same name.
class TableRef {
public:
    explicit TableRef(const TableDefinition &table, std::optional<std::string> alias = std::nullopt)
        : _table(&table), _alias(std::move(alias)) {}

    const TableDefinition &definition() const { return *_table; }
    // The alias when set, else the SQL table name.
    std::string_view aliasedName() const { return _alias ? std::string_view(*_alias) : _table->name; }
    TableRef withAlias(std::string alias) const { return TableRef(*_table, std::move(alias)); }

    // "\"<aliased name>\".\"<column>\"".
    std::string qualifiedColumn(std::string_view column) const;
    // Every column qualified and named "<aliased name>.<column>" in the result,
    // so that joined tables read apart (see TableRow::read).
    std::string prefixedColumnList() const;

    bool operator==(const TableRef &other) const {
        return _table == other._table && aliasedName() == other.aliasedName();
    }
    std::size_t hash() const;

private:
    const TableDefinition *_table;
    std::optional<std::string> _alias;
};

// The quoted column names of the table, separated by ", ".
std::string columnList(const TableDefinition &table);

}  // namespace zentrik::db

template <>
struct std::hash<zentrik::db::TableRef> {
    std::size_t operator()(const zentrik::db::TableRef &table) const { return table.hash(); }
};
