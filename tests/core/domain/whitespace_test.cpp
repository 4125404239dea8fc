#include "core/domain/whitespace.h"

#include <gtest/gtest.h>

#include <string>

namespace zentrik {
namespace {

TEST(WhitespaceTest, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {" \t\r\n\v\fabc \t", "abc"},
        {"\u00a0Caf\u00e9\u00a0", "Caf\u00e9"},              // no-break space; é stays
        {"\u3000\u2003a b\u2029\u202f\u205f\u0085", "a b"},  // inner space stays
        {"\u1680\u2000\u200a", ""},
        {"\u200bx\u200b", "\u200bx\u200b"},  // zero-width space is not white space
        {"\xef\xbb\xbfx", "\xef\xbb\xbfx"},  // nor is a byte-order mark
        {"\xa0x\xc2", "\xa0x\xc2"},          // broken UTF-8 counts as text
        {"x\xe3\x80", "x\xe3\x80"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(trimWhitespace(c.text), c.trimmed) << c.text;
        EXPECT_EQ(isBlank(c.text), c.trimmed.empty()) << c.text;
    }
}

}  // namespace
}  // namespace zentrik
