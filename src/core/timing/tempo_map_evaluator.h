#pragma once

// Tempo and meter of a song by notation bar, and its tempo map as bar ranges
// (export timing, the editor's tempo-map display and beats-per-bar lookups).

#include "core/domain/song.h"
#include "core/timing/song_tempo_timeline.h"

#include <cstdint>
#include <vector>

namespace zentrik {

struct TempoMapSegment {
    std::int64_t startBar;
    std::int64_t endBar;  // inclusive
    TempoMapState state;
    bool operator==(const TempoMapSegment &) const = default;
};

class TempoMapEvaluator {
public:
    // The state in force at notation bar `barIndex`. Throws InvalidArgumentError
    // for a song whose end bar is below 1 ("song.endBar") or with a tempo change
    // outside 1..endBar ("change.barIndex"), then for a bar outside 1..endBar
    // ("barIndex").
    TempoMapState resolveAtBar(const Song &song, std::int64_t barIndex) const;

    // One segment per bar that starts a state, in bar order, the last running to
    // the song's end bar. Throws like resolveAtBar for the song.
    std::vector<TempoMapSegment> buildSegments(const Song &song) const;
};

}  // namespace zentrik
