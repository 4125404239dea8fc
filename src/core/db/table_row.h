#pragma once

#include "core/db/table_definition.h"
#include "core/domain/date_time.h"

#include "sqlite/row.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zentrik::db {

// Date-times are stored as whole seconds since 1970 UTC; the fraction is dropped.
std::int64_t toStoredSeconds(DateTime time);
DateTime fromStoredSeconds(std::int64_t seconds);

// One stored row of a table, read column by column into the kinds of its
// columns. Immutable; every read of the data-access objects goes through it.
class TableRow {
public:
    // No value (NULL), text, integer, boolean or date-time.
    using Field = std::variant<std::monostate, std::string, std::int64_t, bool, DateTime>;

    // Reads every column of the table from a result row, under the column's
    // name, or "<prefix>.<column>" when a prefix is given (joined selects).
    // zt::sqlite::RowError when a column is missing or holds the wrong kind.
    static TableRow read(const TableDefinition &table, const zt::sqlite::Row &row,
                         std::string_view prefix = {});

    const TableDefinition &table() const { return *_table; }

    // By SQL column name; a NOT NULL column always holds its value.
    const std::string &text(std::string_view column) const;
    std::optional<std::string> optionalText(std::string_view column) const;
    std::int64_t integer(std::string_view column) const;
    std::optional<std::int64_t> optionalInteger(std::string_view column) const;
    bool boolean(std::string_view column) const;
    std::optional<bool> optionalBoolean(std::string_view column) const;
    DateTime dateTime(std::string_view column) const;

    // Every field by its field name in column order; NULL as null, date-times
    // as milliseconds since 1970 UTC, JSON text columns as text.
    nlohmann::ordered_json toJson() const;
    // "SongLoopRow(id: L1, songId: S1, sortOrder: 0, ...)".
    std::string toString() const;

    // Rows of different tables are never equal, whatever their values.
    bool operator==(const TableRow &other) const {
        return _table == other._table && _fields == other._fields;
    }
    std::size_t hash() const;

private:
    TableRow(const TableDefinition &table, std::vector<Field> fields)
        : _table(&table), _fields(std::move(fields)) {}
    const Field &field(std::string_view column) const { return _fields[_table->columnIndex(column)]; }

    const TableDefinition *_table;
    std::vector<Field> _fields;
};

// How a row's text form shows a field's value: text unquoted, integers in
// decimal, booleans as true or false, no value as null, date-times in local
// ISO 8601 with milliseconds. Shared by the text form of insert values.
std::string fieldText(const TableRow::Field &field);
std::size_t fieldHash(const TableRow::Field &field);

}  // namespace zentrik::db
