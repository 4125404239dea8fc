#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zt::sqlite {

using Blob = std::vector<std::uint8_t>;

// SQLite's storage classes.
enum class ValueType { Null, Integer, Real, Text, Blob };

// One SQL value: a bound parameter or a stored column value. Booleans become
// the integers 1 and 0; an empty optional is NULL.
class Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::nullopt_t) {}
    template <std::integral Integer>
    Value(Integer value) : _storage(static_cast<std::int64_t>(value)) {}
    template <std::floating_point Real>
    Value(Real value) : _storage(static_cast<double>(value)) {}
    Value(std::string value) : _storage(std::move(value)) {}
    Value(std::string_view value) : _storage(std::string(value)) {}
    Value(const char *value) : _storage(std::string(value)) {}
    Value(Blob value) : _storage(std::move(value)) {}
    template <typename T>
    Value(const std::optional<T> &value) {
        if (value) *this = Value(*value);
    }

    ValueType type() const noexcept { return static_cast<ValueType>(_storage.index()); }
    bool isNull() const noexcept { return type() == ValueType::Null; }
    const Storage &storage() const noexcept { return _storage; }

    friend bool operator==(const Value &, const Value &) = default;

private:
    Storage _storage;
};

// "NULL", "INTEGER", "REAL", "TEXT" or "BLOB".
std::string_view typeName(ValueType type) noexcept;

// A parameter bound by name; the name carries its prefix (":id", "@id", "$id").
struct NamedValue {
    NamedValue(std::string name, Value value) : name(std::move(name)), value(std::move(value)) {}
    std::string name;
    Value value;
};

// The parameters of one statement: either positional (?1 ... ?N, in order) or
// named, never both. A statement must receive exactly the parameters it has.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<Value> positional) : _positional(positional) {}
    Params(std::initializer_list<NamedValue> named) : _named(named) {}
    explicit Params(std::vector<Value> positional) : _positional(std::move(positional)) {}

    Params &add(Value value) {
        _positional.push_back(std::move(value));
        return *this;
    }
    Params &set(std::string name, Value value) {
        _named.emplace_back(std::move(name), std::move(value));
        return *this;
    }

    const std::vector<Value> &positional() const noexcept { return _positional; }
    const std::vector<NamedValue> &named() const noexcept { return _named; }

private:
    std::vector<Value> _positional;
    std::vector<NamedValue> _named;
};

}  // namespace zt::sqlite
