#pragma once

// Name <-> value conversion shared by every enumeration of the domain. Values
// are stored and exchanged by their names, so a lookup is exact and
// case-sensitive. An enumeration opts in by specialising EnumNames with its
// type name and its value names in declaration order (its enumerators must
// run 0, 1, 2, … in that same order).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zentrik {

template <typename E>
struct EnumNames;

// Raises InvalidArgumentError("No enum value with that name") carrying the name.
[[noreturn]] void throwNoEnumValue(std::string_view name);

template <typename E>
constexpr std::size_t enumCount() {
    return EnumNames<E>::names.size();
}

// Every value in declaration order.
template <typename E>
constexpr std::array<E, enumCount<E>()> enumValues() {
    std::array<E, enumCount<E>()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<E>(i);
    return values;
}

template <typename E>
constexpr std::string_view enumName(E value) {
    return EnumNames<E>::names[static_cast<std::size_t>(value)];
}

// The value named exactly `name`.
template <typename E>
E enumByName(std::string_view name) {
    const auto &names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    throwNoEnumValue(name);
}

// The form messages embed: "TypeName.valueName".
template <typename E>
std::string enumText(E value) {
    std::string text(EnumNames<E>::typeName);
    text += '.';
    text += enumName(value);
    return text;
}

}  // namespace zentrik
