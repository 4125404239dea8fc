#pragma once

// Number fields of the editors are text fields. These are the one check of
// their text, shared by the song editor form, its dialogs and the linked-audio
// editor.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentrik {

// The text as a whole number: without surrounding white space, a decimal
// integer with an optional sign that fits 64 bits; none otherwise.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

// The field's error, or none when it passes. The first failing rule wins:
// not a whole number (none counts as empty): "<label> must be a number";
// below the minimum: "<label> must be at least <minimum>"; above a given
// maximum: "<label> must be at most <maximum>".
std::optional<std::string> validateIntField(const std::optional<std::string> &value, std::string_view label,
                                            std::int64_t minimum,
                                            std::optional<std::int64_t> maximum = std::nullopt);

}  // namespace zentrik
