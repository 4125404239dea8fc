/*
 * Checks a JSON parser that limits nesting and reports every refusal in these tables as a
 * ParseError. The first table pins how the messages begin, the second where an error is located
 * and whether depth was the cause, and the last test what must still be accepted. Most inputs are
 * built in code, because they are too deep or too long to write out.
 */
#include "json/parse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zt::json {
namespace {

// For example, a depth of 2 gives [[1]].
std::string nestedArrays(int depth, const std::string &inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ParseBoundedTest, HostileDocumentsAreParseErrorsNotCrashes) {
    struct Case {
        const char *name;
        std::string text;
        // Just the beginning is compared, since the library's messages go on with details of the
        // input.
        std::string messageStart;
    };
    // Objects and arrays count together: one object around 64 arrays makes 65 levels. The text
    // that is never closed is a syntax error as well, yet the depth is what gets reported, so the
    // limit acts while reading and not after it.
    const Case cases[] = {
        {"80,000 nested arrays at the root", nestedArrays(80'000), "JSON nests deeper than 64 levels."},
        {"80,000 nested objects in a member",
         R"({"songs": )" +
             [] {
                 std::string text;
                 for (int i = 0; i < 80'000; ++i) text += R"({"a":)";
                 return text + "1" + std::string(80'000, '}');
             }() +
             "}",
         "JSON nests deeper than 64 levels."},
        {"one level beyond the limit", R"({"a": )" + nestedArrays(64) + "}",
         "JSON nests deeper than 64 levels."},
        {"nesting that is never closed", std::string(200'000, '['), "JSON nests deeper than 64 levels."},
        {"a number beyond every type", R"({"bpm": 1e400})", "[json.exception.out_of_range.406]"},
        {"a number of 5,000 digits in an exponent", R"({"bpm": 1e)" + std::string(5'000, '9') + "}",
         "[json.exception.out_of_range.406]"},
        {"a byte that is not UTF-8 in a text", "{\"title\": \"caf\xe9\"}",
         "[json.exception.parse_error.101]"},
        {"a truncated UTF-8 sequence", "[\"\xe2\x82\"]", "[json.exception.parse_error.101]"},
        {"an overlong UTF-8 encoding", "[\"\xc0\xaf\"]", "[json.exception.parse_error.101]"},
        {"a lone surrogate escape", R"(["\ud800"])", "[json.exception.parse_error.101]"},
        {"text after the value", R"({"a": 1} x)", "[json.exception.parse_error.101]"},
        {"empty text", "", "[json.exception.parse_error.101]"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        try {
            parseBounded(test.text);
            // Reached only when nothing was thrown; without it an accepted document would pass
            // unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const ParseError &error) {
            EXPECT_EQ(std::string(error.what()).substr(0, test.messageStart.size()), test.messageStart)
                << error.what();
        }
    }
}

TEST(ParseBoundedTest, ASyntaxErrorTellsWhereTheTextStoppedBeingJson) {
    struct Case {
        const char *name;
        std::string text;
        // Empty where the text is grammatical JSON and is refused for another reason, such as a
        // number too large or nesting too deep.
        std::optional<TextPosition> position;
        bool tooDeep;
    };
    // Lines and columns count from 1. In the text with the byte 0xe9 that byte is in column 5, but
    // it announces a longer sequence, so it is the quote in column 6 that cannot follow.
    const Case cases[] = {
        {"a first byte that is no JSON", "\xff\xfe{}", TextPosition{1, 1}, false},
        {"empty text", "", TextPosition{1, 1}, false},
        {"a comma too many on line 3", "{\n  \"a\": 1,\n}", TextPosition{3, 1}, false},
        {"a byte that is not UTF-8 in a text", "[\"ab\xe9\"]", TextPosition{1, 6}, false},
        {"a number beyond every type", "[1e400]", std::nullopt, false},
        {"nesting beyond the limit", nestedArrays(65), std::nullopt, true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        try {
            parseBounded(test.text);
            ADD_FAILURE() << "parsed";
        } catch (const ParseError &error) {
            EXPECT_EQ(error.position(), test.position) << error.what();
            EXPECT_EQ(error.tooDeep(), test.tooDeep);
        }
    }
}

TEST(ParseBoundedTest, DocumentsWithinTheLimitReadWhole) {
    // The default limit is inclusive: 64 levels pass, while the tests above refuse 65.
    EXPECT_EQ(parseBounded(nestedArrays(64)).dump(), nestedArrays(64));
    // The second argument replaces the default limit, again inclusive: 3 levels pass and 4 do not.
    EXPECT_EQ(parseBounded(nestedArrays(3), 3).dump(), nestedArrays(3));
    EXPECT_THROW(parseBounded(nestedArrays(4), 3), ParseError);
    // Key order kept; huge integers that fit no integer type read as numbers.
    const auto value =
        parseBounded(R"( {"z": 1, "a": [true, null, "caf\u00e9"], "n": 123456789012345678901234567890} )");
    // The 30-digit integer has become a double, so its later digits are lost, and the escape comes
    // out as the plain letter.
    EXPECT_EQ(value.dump(), R"({"z":1,"a":[true,null,"café"],"n":1.2345678901234568e+29})");
}

}  // namespace
}  // namespace zt::json
