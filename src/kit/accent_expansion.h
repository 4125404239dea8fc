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

// Bars 1 to endBar; a loop starting at a bar is written out repeatCount times
// and the walk goes on after its end bar. Alternative endings are not shown.
std::vector<ExpandedBar> expandBars(const Song &song);

// The pattern for the bar that holds from its own bar on: one for the given pass
// first (inside loops), then one for every pass, else beatsPerBar normal beats.
std::vector<AccentLevel> accentsForBar(const Song &song, std::int64_t bar, std::optional<std::int64_t> pass);

// "Bar 5", or "Bar 5 (×2)" for the second pass.
std::string expandedBarLabel(const ExpandedBar &bar);

}  // namespace zentrik
