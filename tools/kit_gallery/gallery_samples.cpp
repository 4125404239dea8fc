/*
 * Builds one fixed song in the constructor and passes it to the bars model the object owns, so the
 * model has its data before QML can read it.
 */
#include "gallery_samples.h"

namespace zentrik {

GallerySamples::GallerySamples(QObject *parent) : QObject(parent) {
    using enum AccentLevel;
    // The id comes from the bar number alone, so two patterns on the same bar would share an id.
    const auto pattern = [](std::int64_t bar, std::vector<AccentLevel> accents,
                            std::optional<std::int64_t> pass) {
        return SongBarBeatPattern({.id = "p" + std::to_string(bar),
                                   .barIndex = bar,
                                   .accents = std::move(accents),
                                   .subdivision = Subdivision::one,
                                   .repeatPass = pass});
    };
    // The pattern on bar 3 carries five accents where the song has four beats per bar, and is tied
    // to pass 2; the one on bar 2 names no pass.
    const Song song(
        {.id = "gallery",
         .title = "Gallery",
         .createdAt = DateTime{},
         .startBpm = 120,
         .beatsPerBar = 4,
         .beatUnit = 4,
         .countInBars = 0,
         .endBar = 6,
         .tempoChanges = {},
         .loops = {SongLoop(
             {.id = "loop", .startBar = 3, .endBar = 4, .repeatCount = 2, .alternativeEndings = {}})},
         .songEvents = {},
         .beatPatterns = {pattern(2, {high, normal, low, normal}, std::nullopt),
                          pattern(3, {high, mute, high, mute, low}, 2)}});
    _expandedBars.showSong(song);
}

}  // namespace zentrik
