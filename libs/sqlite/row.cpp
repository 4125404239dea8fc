/*
 * Finds a result's columns by name and turns stored values into the C++ types that Row::get asks
 * for. Row looks the position up in the ResultColumns it shares with the other rows, then one of
 * the conversion functions checks the value's storage class and returns a copy or throws a
 * RowError.
 */
#include "sqlite/row.h"

#include "sqlite/error.h"

#include <utility>

namespace zt::sqlite {
namespace {

std::string quoted(std::string_view column) {
    return "\"" + std::string(column) + "\"";
}

[[noreturn]] void throwMismatch(const Value &stored, std::string_view column, ValueType wanted) {
    if (stored.isNull()) throw RowError("Column " + quoted(column) + " is NULL");
    throw RowError("Column " + quoted(column) + " holds " + std::string(typeName(stored.type())) + ", not " +
                   std::string(typeName(wanted)));
}

}  // namespace

ResultColumns::ResultColumns(std::vector<std::string> names) : _names(std::move(names)) {
    for (std::size_t i = 0; i < _names.size(); ++i) {
        // emplace leaves an existing entry as it is, so a repeated name is noticed here. For the
        // names a, b, a the index first holds a at 0 and b at 1; the second a then overwrites the
        // 0 with the ambiguous mark.
        const auto [entry, inserted] = _index.emplace(_names[i], i);
        if (!inserted) entry->second = ambiguous;
    }
}

std::size_t ResultColumns::indexOf(std::string_view name) const {
    // The map's transparent comparison takes the string_view directly, without building a string.
    const auto entry = _index.find(name);
    if (entry == _index.end()) throw RowError("No column " + quoted(name) + " in the result");
    if (entry->second == ambiguous)
        throw RowError("Column name " + quoted(name) + " is ambiguous in the result");
    return entry->second;
}

Row::Row(std::shared_ptr<const ResultColumns> columns, std::vector<Value> values)
    : _columns(std::move(columns)), _values(std::move(values)) {}

std::int64_t Row::toInteger(const Value &stored, std::string_view column) {
    if (const auto *integer = std::get_if<std::int64_t>(&stored.storage())) return *integer;
    throwMismatch(stored, column, ValueType::Integer);
}

double Row::toReal(const Value &stored, std::string_view column) {
    if (const auto *real = std::get_if<double>(&stored.storage())) return *real;
    // SQL integers widen to double; beyond 2^53 in magnitude the result may be rounded.
    if (const auto *integer = std::get_if<std::int64_t>(&stored.storage()))
        return static_cast<double>(*integer);
    throwMismatch(stored, column, ValueType::Real);
}

std::string Row::toText(const Value &stored, std::string_view column) {
    if (const auto *text = std::get_if<std::string>(&stored.storage())) return *text;
    throwMismatch(stored, column, ValueType::Text);
}

Blob Row::toBlob(const Value &stored, std::string_view column) {
    if (const auto *blob = std::get_if<Blob>(&stored.storage())) return *blob;
    throwMismatch(stored, column, ValueType::Blob);
}

}  // namespace zt::sqlite
