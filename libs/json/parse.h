#pragma once

// The one way JSON text from outside (files, database columns, downloads)
// becomes a tree. Nesting is bounded while the text is read, before deeper
// levels exist: the tree's own copy, comparison and dump recurse once per
// level, so an unbounded document (80,000 nested arrays fit in 160 KB) would
// overflow the stack long after it was accepted.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zt::json {

// Far deeper than any document of ours, far shallower than the stack allows.
inline constexpr int defaultMaxDepth = 64;

// Where in a text: line and column (in bytes), both counted from 1.
struct TextPosition {
    std::size_t line;
    std::size_t column;
    bool operator==(const TextPosition &) const = default;
};

// Text that is not one JSON value: a syntax error, text that is not UTF-8, a
// number beyond every type (what() is the parser's message, beginning
// "[json.exception."), or nesting beyond the limit (tooDeep()).
class ParseError : public std::runtime_error {
public:
    explicit ParseError(const std::string &message, std::optional<TextPosition> position = std::nullopt,
                        bool tooDeep = false)
        : std::runtime_error(message), _position(position), _tooDeep(tooDeep) {}

    // Where the text stopped being JSON, for a syntax error or a byte that is
    // not UTF-8.
    const std::optional<TextPosition> &position() const { return _position; }
    bool tooDeep() const { return _tooDeep; }

private:
    std::optional<TextPosition> _position;
    bool _tooDeep;
};

// The value of the whole text (only blanks around it); objects keep their
// key order. Arrays and objects may nest maxDepth levels deep: [[1]] is two.
nlohmann::ordered_json parseBounded(std::string_view text, int maxDepth = defaultMaxDepth);

}  // namespace zt::json
