/*
 * Defines a sound cue as an immutable value: a type, optional voice and file details, and a
 * volume. AudioCue wraps a plain Fields aggregate, which callers fill in and hand over, and
 * compares by its contents. The EnumNames specialisation supplies the text names of the cue types.
 */
#pragma once

#include "core/domain/enum_names.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentrik {

// Five synthesised tones, spoken text (`voice`) and a user audio file (`customFile`).
enum class AudioCueType : std::uint8_t {
    intervalSignal,
    maxSignal,
    lowPulse,
    midPulse,
    highPulse,
    voice,
    customFile
};

template <>
struct EnumNames<AudioCueType> {
    static constexpr std::string_view typeName = "AudioCueType";
    // Names stand in enumerator order, so voice, with value 5, is at index 5. A new enumerator
    // needs its name at the same position and a larger array size.
    static constexpr std::array<std::string_view, 7> names{
        "intervalSignal", "maxSignal", "lowPulse", "midPulse", "highPulse", "voice", "customFile"};
};

// A sound played by a song event or by an audio transition step.
class AudioCue {
public:
    // The empty initialisers let an aggregate leave out details its type does not use. The volume
    // has none, and becomes 0 if an aggregate initialiser omits it.
    struct Fields {
        AudioCueType type;
        std::optional<std::string> voiceText{};
        std::optional<std::string> voiceIdentifier{};
        std::optional<std::string> customFilePath{};
        std::optional<std::string> customFileDisplayName{};
        std::int64_t volumePercent;
        bool operator==(const Fields &) const = default;
    };

    explicit AudioCue(Fields fields) : _fields(std::move(fields)) {}

    AudioCueType type() const { return _fields.type; }
    const std::optional<std::string> &voiceText() const { return _fields.voiceText; }
    const std::optional<std::string> &voiceIdentifier() const { return _fields.voiceIdentifier; }
    const std::optional<std::string> &customFilePath() const { return _fields.customFilePath; }
    const std::optional<std::string> &customFileDisplayName() const { return _fields.customFileDisplayName; }
    std::int64_t volumePercent() const { return _fields.volumePercent; }

    // With no setters, a changed cue is made by copying these fields, altering the copy and
    // constructing a new AudioCue from it.
    const Fields &fields() const { return _fields; }
    bool operator==(const AudioCue &) const = default;

private:
    Fields _fields;
};

}  // namespace zentrik
