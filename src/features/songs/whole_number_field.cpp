/*
 * Parses the text of number fields and words the error for a bad one, checking the range only
 * after the text has parsed.
 */
#include "features/songs/whole_number_field.h"

#include "core/domain/whitespace.h"

#include <charconv>

namespace zentrik {

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    text = trimWhitespace(text);
    // from_chars takes a minus sign but not a plus sign.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this, "+-5" would lose its plus sign and pass as -5.
        if (text.starts_with('-')) return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12a" parses as 12 but stops before the "a". A number
    // beyond 64 bits sets error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> validateIntField(const std::optional<std::string> &value, std::string_view label,
                                            std::int64_t minimum, std::optional<std::int64_t> maximum) {
    const auto number = parseWholeNumber(value.value_or(std::string()));
    std::string error(label);
    if (!number) return error + " must be a number";
    if (*number < minimum) return error + " must be at least " + std::to_string(minimum);
    if (maximum && *number > *maximum) return error + " must be at most " + std::to_string(*maximum);
    return std::nullopt;
}

}  // namespace zentrik
