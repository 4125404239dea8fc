/*
 * Converts database rows into typed values and those values into JSON, text and hashes.
 * TableRow::read walks the table's columns in order and stores one variant per column, so a
 * position in _fields is also a position in the definition's columns. The typed getters rely on
 * that match to find a field by SQL name, and toJson and toString rely on it to label values.
 * Date-times travel as whole seconds in storage and as milliseconds in the JSON and text forms.
 */
#include "core/db/table_row.h"

#include <QDateTime>

#include <functional>
#include <type_traits>

namespace zentrik::db {

// duration_cast truncates towards zero: 1.9 s after the epoch is stored as 1, and 1.9 s before it
// as -1. A time with a fraction therefore does not come back equal after a round trip.
std::int64_t toStoredSeconds(DateTime time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

DateTime fromStoredSeconds(std::int64_t seconds) {
    return DateTime(std::chrono::seconds(seconds));
}

namespace {

TableRow::Field readField(const ColumnDefinition &column, const zt::sqlite::Row &row, std::string_view key) {
    // Only a nullable column may turn NULL into an empty field. A NULL in a NOT NULL column goes
    // on to the typed get below, so it is not quietly taken for a missing value.
    if (column.nullable && row.isNull(key)) return std::monostate{};
    switch (column.kind) {
        case ColumnKind::text:
            return row.get<std::string>(key);
        case ColumnKind::integer:
            return row.get<std::int64_t>(key);
        case ColumnKind::boolean:
            return row.get<bool>(key);
        case ColumnKind::dateTime:
            return fromStoredSeconds(row.get<std::int64_t>(key));
    }
    // Every enumerator returns above, so this is reached only by a kind outside the enumeration.
    return std::monostate{};
}

std::int64_t millisecondsSinceEpoch(DateTime time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

template <typename T>
std::optional<T> optionalOf(const TableRow::Field &field) {
    // Only the empty state becomes nullopt. A field holding another type than T makes std::get
    // throw std::bad_variant_access, so asking for the wrong kind is not mistaken for NULL.
    if (std::holds_alternative<std::monostate>(field)) return std::nullopt;
    return std::get<T>(field);
}

}  // namespace

TableRow TableRow::read(const TableDefinition &table, const zt::sqlite::Row &row, std::string_view prefix) {
    std::vector<Field> fields;
    fields.reserve(table.columns.size());
    std::string key;
    for (const ColumnDefinition &column : table.columns) {
        if (prefix.empty()) {
            fields.push_back(readField(column, row, column.name));
            continue;
        }
        // Rebuilds the key in one buffer for each column. Prefix s and column id give s.id, the
        // result name TableRef::prefixedColumnList assigns, so the prefix must equal the aliased
        // name used in the select.
        key.assign(prefix);
        key += '.';
        key += column.name;
        fields.push_back(readField(column, row, key));
    }
    return TableRow(table, std::move(fields));
}

const std::string &TableRow::text(std::string_view column) const {
    // The reference points into this row and lives no longer than it. A NULL field makes std::get
    // throw, so nullable columns need optionalText.
    return std::get<std::string>(field(column));
}

std::optional<std::string> TableRow::optionalText(std::string_view column) const {
    return optionalOf<std::string>(field(column));
}

std::int64_t TableRow::integer(std::string_view column) const {
    return std::get<std::int64_t>(field(column));
}

std::optional<std::int64_t> TableRow::optionalInteger(std::string_view column) const {
    return optionalOf<std::int64_t>(field(column));
}

bool TableRow::boolean(std::string_view column) const {
    return std::get<bool>(field(column));
}

std::optional<bool> TableRow::optionalBoolean(std::string_view column) const {
    return optionalOf<bool>(field(column));
}

DateTime TableRow::dateTime(std::string_view column) const {
    return std::get<DateTime>(field(column));
}

nlohmann::ordered_json TableRow::toJson() const {
    // ordered_json keeps insertion order, which is what puts the keys in column order; the plain
    // json type would sort them.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < _fields.size(); ++i) {
        const std::string key(_table->columns[i].field);
        std::visit(
            [&](const auto &value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    json[key] = nullptr;
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    // A time stored as 5 seconds appears here as 5000.
                    json[key] = millisecondsSinceEpoch(value);
                } else {
                    json[key] = value;
                }
            },
            _fields[i]);
    }
    return json;
}

std::string fieldText(const TableRow::Field &field) {
    return std::visit(
        [](const auto &value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else if constexpr (std::is_same_v<T, bool>) {
                return value ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(value);
            } else {
                return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(value))
                    .toString(Qt::ISODateWithMs)
                    .toStdString();
            }
        },
        field);
}

std::size_t fieldHash(const TableRow::Field &field) {
    return std::visit(
        [](const auto &value) -> std::size_t {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<T, DateTime>) {
                // Hashes the tick count, so equal times give equal hashes.
                return std::hash<std::int64_t>()(value.time_since_epoch().count());
            } else {
                return std::hash<T>()(value);
            }
        },
        field);
}

std::string TableRow::toString() const {
    std::string text(_table->rowClass);
    text += '(';
    for (std::size_t i = 0; i < _fields.size(); ++i) {
        if (i > 0) text += ", ";
        text += _table->columns[i].field;
        text += ": ";
        text += fieldText(_fields[i]);
    }
    text += ')';
    return text;
}

std::size_t TableRow::hash() const {
    std::size_t seed = 0;
    // The running seed makes the result depend on column order, and a NULL still takes part with
    // hash 0. The table is not mixed in, so rows of different tables may share a hash although
    // operator== keeps them apart.
    for (const Field &field : _fields) seed = combineHash(seed, fieldHash(field));
    return seed;
}

}  // namespace zentrik::db
