#pragma once

// The loop-expanded overview of a song's accents: every bar written out in
// playing order, each loop once per pass, with the accents shown for it. These
// rules belong to the overview alone; the playback beat map has its own.

#include "core/domain/accent_level.h"
#include "core/domain/song.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

struct ExpandedBar {
    std::int64_t barNumber;
    std::vector<AccentLevel> accents;
    // Set only inside a loop written out two or more times.
    std::optional<std::int64_t> pass{};
    std::optional<std::int64_t> passCount{};
    bool operator==(const ExpandedBar &) const = default;
};

// The overview's rows of one song, laid out so that any row is found without
// writing out the rows before it: a song of 100,000 bars costs its loops and
// patterns, not its bars. Bars 1 to endBar; a loop starting at a bar is
// written out repeatCount times and the walk goes on after its end bar.
// Alternative endings are not shown.
class ExpandedBarLayout {
public:
    explicit ExpandedBarLayout(const Song &song);

    // The number of rows, at most `maximumRows`.
    std::int64_t rowCount(std::int64_t maximumRows) const;
    // The row (0 <= row < rowCount).
    ExpandedBar at(std::int64_t row) const;

private:
    // Rows firstRow.. of plain bars from firstBar on, or of a loop's passes.
    struct Run {
        std::int64_t firstRow;
        std::int64_t rows;
        std::int64_t firstBar;
        // A loop's length in bars and its number of passes; 0 for plain bars.
        std::int64_t loopLength = 0;
        std::int64_t passCount = 0;
    };

    std::vector<AccentLevel> accentsFor(std::int64_t bar, std::optional<std::int64_t> pass) const;

    std::vector<Run> _runs;
    std::int64_t _rows = 0;
    std::int64_t _beatsPerBar;
    std::vector<SongBarBeatPattern> _patternsByBar;
};

// Every row of the overview, for a song of a few bars.
std::vector<ExpandedBar> expandBars(const Song &song);

// The pattern for the bar that holds from its own bar on: one for the given pass
// first (inside loops), then one for every pass, else beatsPerBar normal beats.
std::vector<AccentLevel> accentsForBar(const Song &song, std::int64_t bar, std::optional<std::int64_t> pass);

// "Bar 5", or "Bar 5 (×2)" for the second pass.
std::string expandedBarLabel(const ExpandedBar &bar);

}  // namespace zentrik
