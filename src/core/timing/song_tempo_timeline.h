#pragma once

// The tempo and meter a song's own tempo changes put in force at each notation
// bar. Shared by the tempo-map evaluator and the beat-map builder so both read
// a song's tempo map the same way; it checks nothing.

#include "core/domain/song.h"

#include <cstdint>
#include <vector>

namespace zentrik {

struct TempoMapState {
    std::int64_t startBar;  // the notation bar from which the state holds
    std::int64_t bpm;
    std::int64_t beatsPerBar;
    std::int64_t beatUnit;
    bool operator==(const TempoMapState &) const = default;
};

class SongTempoTimeline {
public:
    explicit SongTempoTimeline(const Song &song);

    // The last change at or before `bar` (of changes on one bar, the later in
    // the song's list), else the song's start values at bar 1.
    const TempoMapState &at(std::int64_t bar) const;

    const TempoMapState &start() const { return _start; }
    // One state per bar that carries a change, ascending by bar.
    const std::vector<TempoMapState> &changes() const { return _changes; }

private:
    TempoMapState _start;
    std::vector<TempoMapState> _changes;
};

}  // namespace zentrik
