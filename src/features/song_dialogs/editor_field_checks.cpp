/*
 * Checks the text of the song editor's number fields and makes record ids. The parsing rules live
 * in parseWholeNumber alone; the range check and the tempo functions build on it, so they agree on
 * what counts as a number.
 */
#include "features/song_dialogs/editor_field_checks.h"

#include "core/domain/whitespace.h"

#include <QUuid>

#include <charconv>

namespace zentrik {

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    text = trimWhitespace(text);
    // from_chars takes a minus sign but not a plus sign.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this, "+-5" would lose its plus sign and be read as -5.
        if (text.starts_with('-')) return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that doesn't fit, so "12a" yields 12 with the end
    // before the "a"; requiring the end of the text rejects it. A number too large for 64 bits
    // sets the error.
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

std::optional<std::int64_t> bpmFromText(std::string_view text) {
    const auto bpm = parseWholeNumber(text);
    // Both limits are themselves allowed: 20 and 320 pass, 19 and 321 don't.
    if (!bpm || *bpm < minimumBpm || *bpm > maximumBpm) return std::nullopt;
    return bpm;
}

std::optional<std::string> validateBpm(const std::optional<std::string> &text) {
    return validateIntField(text, "BPM", minimumBpm, maximumBpm);
}

std::string newRandomRecordId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

}  // namespace zentrik
