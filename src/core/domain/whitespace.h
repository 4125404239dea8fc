#pragma once

// Trimming of UTF-8 text at Unicode white space (the White_Space property:
// ASCII blanks and controls \t..\r, NEL, no-break spaces, the typographic
// spaces, line and paragraph separators), so that a title made of non-breaking
// spaces counts as blank like one made of ASCII spaces.

#include <string_view>

namespace zentrik {

bool isUnicodeWhitespace(char32_t codePoint);

// The text without white space at either end. Bytes that are not valid UTF-8
// count as text.
std::string_view trimWhitespace(std::string_view text);

// Empty or white space only.
inline bool isBlank(std::string_view text) {
    return trimWhitespace(text).empty();
}

}  // namespace zentrik
