/*
 * Converts accent patterns, beat-map events and cue triggers between domain objects and the JSON
 * text of their columns. Encoding appends text directly, mostly through CompactWriter, with fixed
 * key names and order; since stored text is compared with fresh text, a change to either makes
 * unchanged songs look different. Decoding parses the text into a tree with parseJson(), checks
 * the type of each member it reads, and copies the values into new objects. Decoders look keys up
 * by name, so key order and extra keys do not matter to them.
 */
#include "core/db/json_columns.h"

#include "core/errors.h"

#include "json/parse.h"

#include <algorithm>
#include <limits>

namespace zentrik::db {
namespace {

using Json = nlohmann::ordered_json;

std::string dump(const Json &json) {
    // Text that is not UTF-8 cannot come from our editors; it is replaced
    // rather than failing the whole beat map.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The member under the key, or nullptr when the key is missing.
const Json *member(const Json &object, const char *key) {
    // A key holding JSON null gives a pointer to that null, not nullptr, so callers that allow
    // null test for both. On a value that is not an object, find() also returns end(). The pointer
    // is good only while the parsed tree lives.
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// All items are checked before the caller decodes the first, so its loop can take each one for an
// object. An empty list passes.
void requireList(const Json &value, const std::string &label) {
    if (!value.is_array()) throw FormatError(label + " must decode to a list.");
    for (const Json &item : value) {
        if (!item.is_object()) throw FormatError(label + " item must decode to a map.");
    }
}

const Json &requireMap(const Json *value, const std::string &label) {
    if (value == nullptr || !value->is_object()) throw FormatError(label + " must decode to a map.");
    return *value;
}

// The null pointer that member() gives for a missing key fails with the same message as a wrong
// type. The reference points into the parsed tree, so a caller that keeps the text has to copy it.
const std::string &requireString(const Json *value, const std::string &label) {
    if (value == nullptr || !value->is_string()) throw FormatError(label + " must be a string.");
    return value->get_ref<const std::string &>();
}

// A text under the key with its own message when it is anything else.
const std::string &requiredText(const Json &object, const char *key, const char *message) {
    const Json *value = member(object, key);
    if (value == nullptr || !value->is_string()) throw FormatError(message);
    return value->get_ref<const std::string &>();
}

std::optional<std::string> nullableString(const Json *value) {
    // A missing key and an explicit null read alike, so text that lacks an optional key still
    // decodes.
    if (value == nullptr || value->is_null()) return std::nullopt;
    return requireString(value, "Nullable string");
}

std::optional<std::int64_t> nullableInt(const Json *value) {
    if (value == nullptr || value->is_null()) return std::nullopt;
    // integerValue() gives nothing for 1.5, for 120.0, which is parsed as floating point, and for
    // numbers above the 64-bit signed maximum. These fail below instead of being rounded or
    // wrapped.
    if (const auto number = integerValue(*value)) return number;
    throw FormatError("Nullable int must be an int.");
}

// The compact JSON text of beat-map columns, written directly: every open
// compares a whole library's worth of it, and building trees to dump them
// cost more than the comparison. The output is byte for byte what dump()
// gives for the same values.
class CompactWriter {
public:
    // Writes a comma first if the bracket follows an earlier item, then sets _first so that the
    // first item inside gets none. Brackets are not matched up: the caller has to close what it
    // opens.
    CompactWriter &open(char bracket) {
        separate();
        _text += bracket;
        _first = true;
        return *this;
    }
    // No comma goes before a closing bracket. The closed container now counts as an item itself,
    // so _first is cleared and a second object in a list starts with ",{".
    CompactWriter &close(char bracket) {
        _text += bracket;
        _first = false;
        return *this;
    }
    CompactWriter &key(std::string_view name) {
        separate();
        _text += '"';
        _text += name;  // our own plain key names
        _text += "\":";
        // Keeps the value from being preceded by a comma. Two members a and b go: key a, no comma,
        // value 1, _first cleared; key b, comma, value 2, giving "a":1,"b":2.
        _first = true;
        return *this;
    }
    CompactWriter &value(std::string_view text) {
        separate();
        // Plain printable ASCII needs no escaping; anything else is left to
        // the JSON library, whose escaping (and UTF-8 repair) is the reference.
        const bool plain = std::all_of(text.begin(), text.end(),
                                       [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
        if (plain) {
            _text += '"';
            _text += text;
            _text += '"';
        } else {
            // dump() returns the surrounding quotes along with the escaped text, so none are added
            // here.
            _text += dump(Json(std::string(text)));
        }
        return *this;
    }
    // A std::string or a literal converts equally well to a string_view and to an optional string;
    // without these two exact overloads such calls would be ambiguous.
    CompactWriter &value(const std::string &text) { return value(std::string_view(text)); }
    CompactWriter &value(const char *text) { return value(std::string_view(text)); }
    CompactWriter &value(const std::optional<std::string> &text) { return text ? value(*text) : null(); }
    CompactWriter &value(std::int64_t number) {
        separate();
        _text += std::to_string(number);
        return *this;
    }
    CompactWriter &value(const std::optional<std::int64_t> &number) {
        // null() writes its own separator, as value() does, so exactly one of the two may run for
        // an item.
        return number ? value(*number) : null();
    }
    template <typename T>
    CompactWriter &member(std::string_view name, const T &memberValue) {
        key(name);
        return value(memberValue);
    }
    CompactWriter &null() {
        separate();
        _text += "null";
        return *this;
    }
    // Ends the use of the writer: the text is moved out and _first is not reset.
    std::string take() { return std::move(_text); }

private:
    void separate() {
        // Runs before each item, key or opening bracket. Clearing _first here makes a comma the
        // normal case; open() and key() set it again afterwards.
        if (!_first) _text += ',';
        _first = false;
    }

    std::string _text;
    // True when the next item needs no comma: at the very start, right after an opening bracket
    // and right after a key.
    bool _first = true;
};

void writeAudioCue(CompactWriter &writer, const AudioCue &cue) {
    // The bookmark key is written as null whatever the cue holds, and decodeAudioCue() does not
    // read it. Leaving it out would change the text of every encoded cue and so make it differ
    // from what is stored.
    writer.open('{')
        .member("type", enumName(cue.type()))
        .member("voiceText", cue.voiceText())
        .member("voiceIdentifier", cue.voiceIdentifier())
        .member("customFilePath", cue.customFilePath())
        .member("customFileDisplayName", cue.customFileDisplayName())
        .key("customFileBookmarkBase64")
        .null()
        .member("volumePercent", cue.volumePercent())
        .close('}');
}

}  // namespace

Json parseJson(std::string_view text) {
    try {
        return zt::json::parseBounded(text);
    } catch (const zt::json::ParseError &error) {
        // Gives malformed text the same error type as a wrong shape, so callers of the decoders
        // can handle both as FormatError.
        throw FormatError(error.what());
    }
}

std::optional<std::int64_t> integerValue(const Json &value) {
    // Has to come before the signed test, since is_number_integer() is true for unsigned numbers
    // too. The parser holds 120 as unsigned and -1 as signed. Without the limit,
    // 9223372036854775808 would turn into a negative number; here it gives no value.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(number);
        return std::nullopt;
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

// An empty list gives "[]", which decodeAccentLevels() reads back as an empty list.
std::string encodeAccentLevels(const std::vector<AccentLevel> &levels) {
    // Every beat-map row carries one, so it is written directly: value names
    // are plain identifiers that need no escaping.
    std::string text = "[";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i > 0) text += ',';
        text += '"';
        text += enumName(levels[i]);
        text += '"';
    }
    text += ']';
    return text;
}

std::vector<AccentLevel> decodeAccentLevels(std::string_view text) {
    const Json json = parseJson(text);
    if (!json.is_array()) throw FormatError("Accent pattern JSON must decode to a list.");
    std::vector<AccentLevel> levels;
    levels.reserve(json.size());
    for (const Json &item : json) {
        // One item of another type fails the whole list; no shortened pattern is returned, since
        // the position of a level is its meaning in the list.
        if (!item.is_string()) throw FormatError("Accent pattern item must be a string.");
        levels.push_back(enumByName<AccentLevel>(item.get_ref<const std::string &>()));
    }
    return levels;
}

std::string encodeBeatmapEvents(const std::vector<SongBeatmapEvent> &events) {
    CompactWriter writer;
    writer.open('[');
    for (const SongBeatmapEvent &event : events) {
        // A field without value is written as null, not left out, so each event has the same
        // twelve keys in the same order.
        writer.open('{')
            .member("id", event.id())
            .member("kind", enumName(event.kind()))
            .member("label", event.label())
            .member("barLabel", event.barLabel())
            .member("bpm", event.bpm())
            .member("beatsPerBar", event.beatsPerBar())
            .member("beatUnit", event.beatUnit())
            .member("loopStartBar", event.loopStartBar())
            .member("loopEndBar", event.loopEndBar())
            .member("loopIteration", event.loopIteration())
            .member("loopTotalIterations", event.loopTotalIterations())
            .member("sourceBarIndex", event.sourceBarIndex())
            .close('}');
    }
    return writer.close(']').take();
}

std::vector<SongBeatmapEvent> decodeBeatmapEvents(std::string_view text) {
    const Json json = parseJson(text);
    requireList(json, "Beatmap events");
    std::vector<SongBeatmapEvent> events;
    events.reserve(json.size());
    for (const Json &object : json) {
        // The id, kind and label are required, while the other nine members may be missing or
        // null. Texts are copied out of the tree, which ends with this call, and the copies are
        // then moved into the event.
        std::string id = requiredText(object, "id", "Beatmap event id must be a string.");
        const auto kind = enumByName<SongBeatmapEventKind>(
            requiredText(object, "kind", "Beatmap event kind must be a string."));
        std::string label = requiredText(object, "label", "Beatmap event label must be a string.");
        auto barLabel = nullableString(member(object, "barLabel"));
        auto bpm = nullableInt(member(object, "bpm"));
        auto beatsPerBar = nullableInt(member(object, "beatsPerBar"));
        auto beatUnit = nullableInt(member(object, "beatUnit"));
        auto loopStartBar = nullableInt(member(object, "loopStartBar"));
        auto loopEndBar = nullableInt(member(object, "loopEndBar"));
        auto loopIteration = nullableInt(member(object, "loopIteration"));
        auto loopTotalIterations = nullableInt(member(object, "loopTotalIterations"));
        auto sourceBarIndex = nullableInt(member(object, "sourceBarIndex"));
        events.push_back(SongBeatmapEvent({.id = std::move(id),
                                           .kind = kind,
                                           .label = std::move(label),
                                           .barLabel = std::move(barLabel),
                                           .bpm = bpm,
                                           .beatsPerBar = beatsPerBar,
                                           .beatUnit = beatUnit,
                                           .loopStartBar = loopStartBar,
                                           .loopEndBar = loopEndBar,
                                           .loopIteration = loopIteration,
                                           .loopTotalIterations = loopTotalIterations,
                                           .sourceBarIndex = sourceBarIndex}));
    }
    return events;
}

Json encodeAudioCue(const AudioCue &cue) {
    CompactWriter writer;
    writeAudioCue(writer, cue);
    // Builds the tree from the writer's own text, so that the keys and their order are laid down
    // in writeAudioCue() alone. Bytes that are not UTF-8 have been replaced by then; the parser
    // would reject them.
    return Json::parse(writer.take());
}

AudioCue decodeAudioCue(const Json &object) {
    // Also catches a value that is not an object: member() finds nothing in it, and the missing
    // type throws FormatError.
    const auto type = enumByName<AudioCueType>(requireString(member(object, "type"), "AudioCue.type"));
    auto voiceText = nullableString(member(object, "voiceText"));
    auto voiceIdentifier = nullableString(member(object, "voiceIdentifier"));
    auto customFilePath = nullableString(member(object, "customFilePath"));
    auto customFileDisplayName = nullableString(member(object, "customFileDisplayName"));
    const auto volumePercent = nullableInt(member(object, "volumePercent"));
    // A volume that is missing or null becomes 100, the same default that readAudioCue() uses for
    // a NULL column.
    return AudioCue({.type = type,
                     .voiceText = std::move(voiceText),
                     .voiceIdentifier = std::move(voiceIdentifier),
                     .customFilePath = std::move(customFilePath),
                     .customFileDisplayName = std::move(customFileDisplayName),
                     .volumePercent = volumePercent.value_or(100)});
}

std::string encodeAudioCueTriggers(const std::vector<SongBeatmapAudioCueTrigger> &triggers) {
    CompactWriter writer;
    writer.open('[');
    for (const SongBeatmapAudioCueTrigger &trigger : triggers) {
        writer.open('{')
            .member("sourceEventId", trigger.sourceEventId())
            .member("sourceBarLabel", trigger.sourceBarLabel())
            .member("label", trigger.label())
            .key("audioCue");
        // The key just written left _first set, so the cue's opening brace follows the colon
        // without a comma. The cue closes its own brace, and the next line closes the trigger's.
        writeAudioCue(writer, trigger.audioCue());
        writer.close('}');
    }
    return writer.close(']').take();
}

std::vector<SongBeatmapAudioCueTrigger> decodeAudioCueTriggers(std::string_view text) {
    const Json json = parseJson(text);
    requireList(json, "Beatmap cue triggers");
    std::vector<SongBeatmapAudioCueTrigger> triggers;
    triggers.reserve(json.size());
    for (const Json &object : json) {
        // Unlike the optional members of an event, all three texts and the cue are required: a
        // trigger lacking one fails the whole list.
        std::string sourceEventId =
            requiredText(object, "sourceEventId", "Beatmap cue trigger sourceEventId must be a string.");
        std::string sourceBarLabel =
            requiredText(object, "sourceBarLabel", "Beatmap cue trigger sourceBarLabel must be a string.");
        std::string label = requiredText(object, "label", "Beatmap cue trigger label must be a string.");
        // requireMap() comes first so that a missing cue, or one that is not an object, is
        // reported as such and not as a cue without a type.
        AudioCue cue =
            decodeAudioCue(requireMap(member(object, "audioCue"), "Beatmap cue trigger audio cue"));
        triggers.push_back(SongBeatmapAudioCueTrigger({.sourceEventId = std::move(sourceEventId),
                                                       .sourceBarLabel = std::move(sourceBarLabel),
                                                       .label = std::move(label),
                                                       .audioCue = std::move(cue)}));
    }
    return triggers;
}

}  // namespace zentrik::db
