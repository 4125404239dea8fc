#include "json/parse.h"

#include <algorithm>

namespace zt::json {

namespace {

// The position of the byte the parser stopped at (1 for the first byte).
TextPosition positionOf(std::string_view text, std::size_t byte) {
    const std::string_view before = text.substr(0, std::min(byte, text.size() + 1) - (byte > 0 ? 1 : 0));
    const std::size_t lineStart = before.rfind('\n');
    return {.line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1,
            .column = before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1};
}

}  // namespace

nlohmann::ordered_json parseBounded(std::string_view text, int maxDepth) {
    using Json = nlohmann::ordered_json;
    // Called as each array or object opens, with the number of levels
    // already open around it: the deeper level is refused before it is made.
    const Json::parser_callback_t limitDepth = [maxDepth](int depth, Json::parse_event_t event, Json &) {
        const bool opens =
            event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start;
        if (opens && depth >= maxDepth)
            throw ParseError("JSON nests deeper than " + std::to_string(maxDepth) + " levels.", std::nullopt,
                             true);
        return true;
    };
    try {
        return Json::parse(text, limitDepth);
    } catch (const Json::parse_error &error) {
        throw ParseError(error.what(), positionOf(text, error.byte));
    } catch (const Json::exception &error) {
        throw ParseError(error.what());
    }
}

}  // namespace zt::json
