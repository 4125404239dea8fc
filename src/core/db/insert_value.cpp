/*
 * Holds the values of one row by column and turns them into what SQLite binds. Slots run parallel
 * to the table's columns, so one index serves both a slot and its definition. set() checks the
 * kind of a value as it comes in, and bound() gives its stored form; the matches() overloads apply
 * the same conversion while comparing, so a stored row can be tested without building bound
 * values. Missing required values are found only by integrityCheck(), which set() and the binding
 * methods don't call.
 */
#include "core/db/insert_value.h"

#include <stdexcept>
#include <type_traits>

namespace zentrik::db {
namespace {

constexpr std::string_view notNullableText =
    "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.";
constexpr std::string_view requiredText = "This value was required, but isn't present";

// The alternative has to match exactly: an integer 1 does not fit a boolean column, though both
// are stored as integers. A field without value fits no kind, which is why set() tests for that
// case first.
bool fitsColumn(const InsertValue::Field &value, ColumnKind kind) {
    switch (kind) {
        case ColumnKind::text:
            return std::holds_alternative<std::string>(value);
        case ColumnKind::integer:
            return std::holds_alternative<std::int64_t>(value);
        case ColumnKind::boolean:
            return std::holds_alternative<bool>(value);
        case ColumnKind::dateTime:
            return std::holds_alternative<DateTime>(value);
    }
    return false;
}

zt::sqlite::Value bound(const InsertValue::Field &value) {
    return std::visit(
        [](const auto &field) -> zt::sqlite::Value {
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, DateTime>) {
                return toStoredSeconds(field);
            } else {
                return field;
            }
        },
        value);
}

// bound(value) == stored, without copying the value.
bool boundEquals(const InsertValue::Field &value, const zt::sqlite::Value &stored) {
    // The storage type must agree as well as the value: the text "1" does not equal the integer 1,
    // and a slot without value equals NULL alone. A boolean is compared as 1 or 0, so true does
    // not equal a stored 2.
    return std::visit(
        [&stored](const auto &field) {
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return stored.isNull();
            } else if constexpr (std::is_same_v<T, std::string>) {
                const auto *text = std::get_if<std::string>(&stored.storage());
                return text != nullptr && *text == field;
            } else {
                const auto *number = std::get_if<std::int64_t>(&stored.storage());
                if constexpr (std::is_same_v<T, DateTime>) {
                    return number != nullptr && *number == toStoredSeconds(field);
                } else {
                    return number != nullptr && *number == static_cast<std::int64_t>(field);
                }
            }
        },
        value);
}

}  // namespace

// Only a pointer to the definition is kept, so the table must outlive this value and its copies.
InsertValue::InsertValue(const TableDefinition &table) : _table(&table), _slots(table.columns.size()) {}

InsertValue &InsertValue::set(std::string_view field, Field value) {
    // Once slot 2 is set, _next is 3: a call for column 3 matches at once, while one for column 0
    // searches and moves _next to 1. After the last column _next equals the slot count, and the
    // range test sends the call to the search.
    const auto index = _next < _slots.size() && _table->columns[_next].field == field
                           ? std::optional(_next)
                           : _table->fieldIndex(field);
    if (!index)
        throw std::logic_error(std::string(_table->insertClass) + " has no slot " + std::string(field));
    _next = *index + 1;
    // No value is accepted for any column, even a NOT NULL one; integrityCheck() reports that
    // later together with the other failures. A throw here leaves the slot as it was.
    if (!std::holds_alternative<std::monostate>(value) && !fitsColumn(value, _table->columns[*index].kind))
        throw std::logic_error("Wrong kind of value for " + std::string(_table->insertClass) + "." +
                               std::string(field));
    _slots[*index] = std::move(value);
    return *this;
}

InsertValue::ColumnMap InsertValue::columnMap() const {
    ColumnMap map;
    map.reserve(_slots.size());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // The names in the map are views taken from the table definition, not copies.
        if (_slots[i]) map.emplace_back(_table->columns[i].name, bound(*_slots[i]));
    }
    return map;
}

// Skips and orders slots as columnMap() does, so the n-th value here belongs to the n-th name
// there. Two values for which sameColumnsAs() holds therefore fit the same list of columns.
std::vector<zt::sqlite::Value> InsertValue::boundValues() const {
    std::vector<zt::sqlite::Value> values;
    values.reserve(_slots.size());
    for (const auto &slot : _slots) {
        if (slot) values.push_back(bound(*slot));
    }
    return values;
}

bool InsertValue::sameColumnsAs(const InsertValue &other) const {
    // Definitions are compared by address, as in operator==: two with equal contents still count
    // as different tables.
    if (_table != other._table) return false;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].has_value() != other._slots[i].has_value()) return false;
    }
    return true;
}

bool InsertValue::matches(const zt::sqlite::Row &row) const {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // Absent slots are passed over, so a value with no slot present matches any row.
        if (_slots[i] && !boundEquals(*_slots[i], row.value(_table->columns[i].name))) return false;
    }
    return true;
}

bool InsertValue::matches(const zt::sqlite::Cursor &row) const {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i]) continue;
        // The slot index serves as the result column number, so a query that selects other columns
        // or another order would compare values with the wrong columns.
        const int column = static_cast<int>(i);
        const bool equal = std::visit(
            [&](const auto &field) {
                using T = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    return row.isNull(column);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    // SQLite can convert a column while reading it; testing the type first keeps a
                    // stored integer 5 from equalling the text "5".
                    return row.isText(column) && row.text(column) == field;
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    return row.isInteger(column) && row.integer(column) == toStoredSeconds(field);
                } else {
                    return row.isInteger(column) && row.integer(column) == static_cast<std::int64_t>(field);
                }
            },
            *_slots[i]);
        if (!equal) return false;
    }
    return true;
}

std::vector<IntegrityFailure> InsertValue::integrityCheck(bool inserting) const {
    std::vector<IntegrityFailure> failures;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const ColumnDefinition &column = _table->columns[i];
        if (_slots[i]) {
            // A column default does not excuse a present slot without value: the default applies
            // only when the insert leaves the column out. This case fails for updates too.
            if (!column.nullable && std::holds_alternative<std::monostate>(*_slots[i]))
                failures.push_back({column.field, notNullableText});
        } else if (inserting && !column.nullable && column.defaultSql.empty()) {
            failures.push_back({column.field, requiredText});
        }
    }
    return failures;
}

void InsertValue::requireInsertable() const {
    const auto failures = integrityCheck(true);
    if (failures.empty()) return;
    std::string message = "Sorry, " + toString() + " cannot be used for that because: \n";
    for (const IntegrityFailure &failure : failures) {
        message += "• ";
        message += failure.field;
        message += ": ";
        message += failure.text;
        message += '\n';
    }
    throw InvalidDataError(std::move(message));
}

std::string InsertValue::toString() const {
    std::string text(_table->insertClass);
    text += '(';
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        text += _table->columns[i].field;
        text += ": ";
        text += _slots[i] ? "Value(" + fieldText(*_slots[i]) + ")" : "Value.absent()";
        text += ", ";
    }
    // Each slot ends with a separator, and this fixed entry closes the list, so no trailing comma
    // has to be removed.
    text += "rowid: Value.absent())";
    return text;
}

// Equal values have the same slots present and so the same hash. The column name is mixed in so
// that a value also counts by where it stands, and a present slot without value contributes where
// an absent one does not.
std::size_t InsertValue::hash() const {
    std::size_t seed = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i]) continue;
        seed = combineHash(seed, std::hash<std::string_view>()(_table->columns[i].name));
        seed = combineHash(seed, fieldHash(*_slots[i]));
    }
    return seed;
}

}  // namespace zentrik::db
