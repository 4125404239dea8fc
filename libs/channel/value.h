#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zt::channel {

// A value the standard message codec carries: null, bool, 32- and 64-bit
// integers, double, UTF-8 string, list and map (pairs in order; keys are any
// value).
class Value {
public:
    using List = std::vector<Value>;
    using Map = std::vector<std::pair<Value, Value>>;
    using Variant =
        std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, List, Map>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : _variant(value) {}
    Value(std::int32_t value) : _variant(value) {}
    Value(std::int64_t value) : _variant(value) {}
    Value(double value) : _variant(value) {}
    Value(std::string value) : _variant(std::move(value)) {}
    Value(const char *value) : _variant(std::string(value)) {}
    Value(List value) : _variant(std::move(value)) {}
    Value(Map value) : _variant(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(_variant); }
    const Variant &variant() const { return _variant; }
    template <typename T>
    const T *get() const {
        return std::get_if<T>(&_variant);
    }

    bool operator==(const Value &) const = default;

private:
    Variant _variant;
};

}  // namespace zt::channel
