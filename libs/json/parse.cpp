#include "json/parse.h"

namespace zt::json {

nlohmann::ordered_json parseBounded(std::string_view text, int maxDepth) {
    using Json = nlohmann::ordered_json;
    // Called as each array or object opens, with the number of levels
    // already open around it: the deeper level is refused before it is made.
    const Json::parser_callback_t limitDepth = [maxDepth](int depth, Json::parse_event_t event, Json &) {
        const bool opens =
            event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start;
        if (opens && depth >= maxDepth)
            throw ParseError("JSON nests deeper than " + std::to_string(maxDepth) + " levels.");
        return true;
    };
    try {
        return Json::parse(text, limitDepth);
    } catch (const Json::exception &error) {
        throw ParseError(error.what());
    }
}

}  // namespace zt::json
