#pragma once

#include "sqlite/value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zt::sqlite {

namespace detail {
template <typename T>
inline constexpr bool isOptional = false;
template <typename T>
inline constexpr bool isOptional<std::optional<T>> = true;
}  // namespace detail

// The column names of one result, shared by its rows. A name that two columns
// share cannot be read by name (give one of them an alias).
class ResultColumns {
public:
    explicit ResultColumns(std::vector<std::string> names);

    const std::vector<std::string> &names() const noexcept { return _names; }
    // The position of the column; RowError when the result has no such column
    // or more than one.
    std::size_t indexOf(std::string_view name) const;
    bool contains(std::string_view name) const { return _index.contains(name); }

private:
    static constexpr std::size_t ambiguous = static_cast<std::size_t>(-1);
    std::vector<std::string> _names;
    std::map<std::string, std::size_t, std::less<>> _index;
};

// One result row, read by column name: a table upgraded in place holds its
// added columns at the end, so positions differ between files.
//
// get<T> reads the column as std::int64_t, double, std::string, Blob or bool
// (an INTEGER, 0 false and anything else true), or as std::optional of one of
// them, where NULL gives no value. A value of another storage class, or NULL
// read without optional, is a RowError; an INTEGER reads as double too.
class Row {
public:
    Row(std::shared_ptr<const ResultColumns> columns, std::vector<Value> values);

    const std::vector<std::string> &columnNames() const noexcept { return _columns->names(); }
    bool has(std::string_view column) const { return _columns->contains(column); }
    const Value &value(std::string_view column) const { return _values[_columns->indexOf(column)]; }
    bool isNull(std::string_view column) const { return value(column).isNull(); }

    template <typename T>
    T get(std::string_view column) const {
        if constexpr (detail::isOptional<T>) {
            const Value &stored = value(column);
            if (stored.isNull()) return std::nullopt;
            return convert<typename T::value_type>(stored, column);
        } else {
            return convert<T>(value(column), column);
        }
    }

private:
    template <typename T>
    static T convert(const Value &stored, std::string_view column) {
        if constexpr (std::is_same_v<T, std::int64_t>) {
            return toInteger(stored, column);
        } else if constexpr (std::is_same_v<T, bool>) {
            return toInteger(stored, column) != 0;
        } else if constexpr (std::is_same_v<T, double>) {
            return toReal(stored, column);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return toText(stored, column);
        } else {
            static_assert(std::is_same_v<T, Blob>, "Row::get reads int64, double, string, Blob or bool");
            return toBlob(stored, column);
        }
    }

    static std::int64_t toInteger(const Value &stored, std::string_view column);
    static double toReal(const Value &stored, std::string_view column);
    static std::string toText(const Value &stored, std::string_view column);
    static Blob toBlob(const Value &stored, std::string_view column);

    std::shared_ptr<const ResultColumns> _columns;
    std::vector<Value> _values;
};

}  // namespace zt::sqlite
