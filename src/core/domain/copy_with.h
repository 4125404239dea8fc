#pragma once

// Helpers of the copyWith operations: a given value replaces the old one, an
// omitted one keeps it.

#include <optional>
#include <utility>

namespace zentrik {

template <typename T>
void replaceIfGiven(T &field, std::optional<T> &given) {
    if (given) field = std::move(*given);
}

// For an optional field with a clear flag: clearing wins over a given value.
template <typename T>
void replaceOrClear(std::optional<T> &field, std::optional<T> &given, bool clear) {
    if (clear) {
        field.reset();
    } else if (given) {
        field = std::move(given);
    }
}

}  // namespace zentrik
