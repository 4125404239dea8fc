#pragma once

#include "core/db/table_definition.h"
#include "core/db/table_row.h"
#include "core/errors.h"

#include "sqlite/connection.h"
#include "sqlite/row.h"
#include "sqlite/value.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentrik::db {

// An insert value that may not be written: a required slot is absent, or a
// NOT NULL slot holds no value. Its message lists every failing field.
class InvalidDataError : public Error {
public:
    explicit InvalidDataError(std::string message) : Error(message, message) {}
};

struct IntegrityFailure {
    std::string_view field;
    std::string_view text;
    bool operator==(const IntegrityFailure &) const = default;
};

// One row to be written: per column a slot that is absent, or present with a
// value (possibly none, which writes NULL). An insert names exactly the
// present columns; an absent one takes its default, or NULL.
class InsertValue {
public:
    using Field = TableRow::Field;
    using ColumnMap = std::vector<std::pair<std::string_view, zt::sqlite::Value>>;

    // Every slot absent.
    explicit InsertValue(const TableDefinition &table);

    // Makes the slot of the field (its row field name) present. The value's
    // kind must be the column's; a programming error otherwise.
    InsertValue &set(std::string_view field, Field value);
    template <typename T>
    InsertValue &set(std::string_view field, const std::optional<T> &value) {
        return value ? set(field, Field(*value)) : set(field, Field());
    }

    const TableDefinition &table() const { return *_table; }

    // The present slots in column order as SQL column name and bound value:
    // booleans as 1 or 0, date-times as whole seconds.
    ColumnMap columnMap() const;
    // The bound values of the present slots alone, in column order.
    std::vector<zt::sqlite::Value> boundValues() const;
    // Whether the other value has the same table and the same present slots.
    bool sameColumnsAs(const InsertValue &other) const;

    // Whether a stored row (read by column name) holds exactly the values of
    // the present slots, as they would be bound.
    bool matches(const zt::sqlite::Row &row) const;
    // The same for the cursor's current row, which holds this table's
    // columns in definition order (as columnList gives them).
    bool matches(const zt::sqlite::Cursor &row) const;

    // The failures, in column order, that forbid writing this value.
    std::vector<IntegrityFailure> integrityCheck(bool inserting) const;
    // InvalidDataError when integrityCheck(true) finds any failure.
    void requireInsertable() const;

    // "SongsCompanion(id: Value(S1), ..., rowid: Value.absent())".
    std::string toString() const;

    bool operator==(const InsertValue &other) const {
        return _table == other._table && _slots == other._slots;
    }
    std::size_t hash() const;

private:
    const TableDefinition *_table;
    std::vector<std::optional<Field>> _slots;
    // Slots are mostly set in column order: the slot after the last one set
    // is tried before searching.
    std::size_t _next = 0;
};

}  // namespace zentrik::db
