/*
 * Builds a small fixed song around the caller's bar count and loop, and hands it to a new
 * ExpandedBarsModel for QML to show.
 */
#include "sample_accent_rows.h"

namespace zentrik::testing {

ExpandedBarsModel *SampleAccentRows::rows(int endBar, int loopStart, int loopEnd, int repeatCount) {
    std::vector<SongLoop> loops;
    // A count of zero or less leaves the loop out, and the loop bars are then ignored. rows(8, 3,
    // 4, 2) gives a song of eight bars with one loop over bars 3 to 4.
    if (repeatCount > 0)
        loops.push_back(SongLoop({.id = "loop",
                                  .startBar = loopStart,
                                  .endBar = loopEnd,
                                  .repeatCount = repeatCount,
                                  .alternativeEndings = {}}));
    const Song song({.id = "sample",
                     .title = "Sample",
                     .createdAt = DateTime{},
                     .startBpm = 120,
                     .beatsPerBar = 2,
                     .beatUnit = 4,
                     .countInBars = 0,
                     .endBar = endBar,
                     .tempoChanges = {},
                     .loops = std::move(loops),
                     .songEvents = {},
                     .beatPatterns = {SongBarBeatPattern({.id = "p",
                                                          .barIndex = 1,
                                                          .accents = {AccentLevel::high, AccentLevel::low},
                                                          .subdivision = Subdivision::one,
                                                          .repeatPass = std::nullopt})}});
    // The parent keeps the QML engine from collecting the returned model. Each call makes a new
    // one, so earlier results stay as they were.
    auto *model = new ExpandedBarsModel(this);
    model->showSong(song);
    return model;
}

}  // namespace zentrik::testing
