/*
 * Builds one-line display texts from tempo values, song events and beat patterns, with two label
 * tables giving the words for enum values.
 */
#include "features/song_dialogs/record_texts.h"

namespace zentrik {

std::string tempoMeterText(std::int64_t bpm, std::int64_t beatsPerBar, std::int64_t beatUnit) {
    return std::to_string(bpm) + " BPM · " + std::to_string(beatsPerBar) + "/" + std::to_string(beatUnit);
}

std::string songEventTileTitle(const SongEvent &event) {
    return event.label() + " · Bar " + std::to_string(event.barIndex());
}

std::string songEventSubtitle(const SongEvent &event) {
    // Must come first, as the type below is read from the cue.
    if (!event.audioCue()) return "No audio cue";
    return std::string(audioCueTypeLabel(event.audioCue()->type())) + " · " +
           std::to_string(event.audioCueBarsBefore()) + " bars before";
}

std::string beatPatternTileTitle(const SongBarBeatPattern &pattern) {
    return "Bar " + std::to_string(pattern.barIndex());
}

std::string beatPatternSubtitle(const SongBarBeatPattern &pattern) {
    std::string text = displayLabel(pattern.subdivision()) + " subdivision · ";
    // The space goes before each accent but the first, so accents with the values 0, 1, 2 read "H
    // N L".
    for (std::size_t index = 0; index < pattern.accents().size(); ++index) {
        if (index > 0) text += ' ';
        text += accentShortLabel(pattern.accents()[index]);
    }
    if (pattern.repeatPass()) text += " · Pass " + std::to_string(*pattern.repeatPass());
    return text;
}

std::string_view audioCueTypeLabel(AudioCueType type) {
    // Indexed by the enum's number, so the order must follow AudioCueType, and a new type needs
    // its label here; values 0 to 6 have one.
    static constexpr std::string_view labels[] = {"Interval signal", "Max signal", "Low pulse",  "Mid pulse",
                                                  "High pulse",      "Voice",      "Custom file"};
    return labels[static_cast<std::size_t>(type)];
}

std::string_view accentShortLabel(AccentLevel level) {
    // Follows the order of AccentLevel in the same way, for values 0 to 3.
    static constexpr std::string_view letters[] = {"H", "N", "L", "M"};
    return letters[static_cast<std::size_t>(level)];
}

}  // namespace zentrik
