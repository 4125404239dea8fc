/*
 * Holds a voice's name, locale and optional identifier, with equality and a hash over all three so
 * that voices can be keys in unordered containers. The constructor checks nothing: whoever builds
 * the fields must keep the rules noted beside them.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace zentrik {

// A voice of the speech service. Immutable.
class TextToSpeechVoice {
public:
    struct Fields {
        std::string name;                       // not empty
        std::string locale;                     // not empty, as the service reports it (en-US, en_US)
        std::optional<std::string> identifier;  // not empty when present
        bool operator==(const Fields &) const = default;
    };

    explicit TextToSpeechVoice(Fields fields) : _fields(std::move(fields)) {}

    const std::string &name() const { return _fields.name; }
    const std::string &locale() const { return _fields.locale; }
    const std::optional<std::string> &identifier() const { return _fields.identifier; }
    // "Alex (en-GB)".
    std::string displayLabel() const { return _fields.name + " (" + _fields.locale + ")"; }

    const Fields &fields() const { return _fields; }
    bool operator==(const TextToSpeechVoice &) const = default;

private:
    Fields _fields;
};

}  // namespace zentrik

// Hashes the same fields that equality compares, so equal voices hash alike.
template <>
struct std::hash<zentrik::TextToSpeechVoice> {
    std::size_t operator()(const zentrik::TextToSpeechVoice &voice) const noexcept {
        const std::hash<std::string> text;
        std::size_t seed = text(voice.name());
        const auto combine = [&seed](std::size_t value) {
            // Shifting the seed makes order matter; with a plain xor, a name and locale of equal
            // text would cancel to zero.
            seed ^= value + 0x9e3779b9 + (seed << 6) + (seed >> 2);
        };
        combine(text(voice.locale()));
        // An absent identifier contributes 0; a collision with a text is settled by equality.
        combine(voice.identifier() ? text(*voice.identifier()) : 0);
        return seed;
    }
};
