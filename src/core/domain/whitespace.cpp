/*
 * Trims white space from both ends of UTF-8 text by decoding one character at a time and testing
 * its code point. The result is a view into the caller's bytes, so it lives no longer than they
 * do. Bytes that do not decode stop the trimming on their side.
 */
#include "core/domain/whitespace.h"

#include <cstddef>
#include <optional>

namespace zentrik {
namespace {

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point that starts at `text`'s first byte, if well formed.
std::optional<Decoded> decodeFirst(std::string_view text) {
    // Reads the first byte unchecked, so the text must not be empty; the callers' loops test that.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte)) return std::nullopt;
        // Each continuation byte adds six bits: C2 A0 gives 0x02, then 0x02 << 6 | 0x20 = 0xA0,
        // the no-break space.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return Decoded{codePoint, length};
}

// Sets length only when it returns true.
bool startsWithWhitespace(std::string_view text, std::size_t &length) {
    const auto decoded = decodeFirst(text);
    if (!decoded || !isUnicodeWhitespace(decoded->codePoint)) return false;
    length = decoded->length;
    return true;
}

}  // namespace

bool isUnicodeWhitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string_view trimWhitespace(std::string_view text) {
    std::size_t length = 0;
    while (!text.empty() && startsWithWhitespace(text, length)) text.remove_prefix(length);
    while (!text.empty()) {
        // Step back to the lead byte of the last character (at most 4 bytes).
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               isContinuation(static_cast<unsigned char>(text[start]))) {
            --start;
        }
        const std::string_view last = text.substr(start);
        // The decoded character must fill the whole tail. With 20 80 the step back reaches the
        // space, which is one byte long against a tail of two, so the stray 80 stays as text.
        if (!startsWithWhitespace(last, length) || length != last.size()) break;
        text.remove_suffix(length);
    }
    return text;
}

}  // namespace zentrik
