/*
 * Reduces a song's tempo changes to a sorted list with one state per bar, once in the constructor,
 * so that each lookup is a binary search. The start state stays apart from the list and answers
 * for the bars ahead of the first change.
 */
#include "core/timing/song_tempo_timeline.h"

#include <algorithm>

namespace zentrik {

SongTempoTimeline::SongTempoTimeline(const Song &song)
    : _start{1, song.startBpm(), song.beatsPerBar(), song.beatUnit()} {
    _changes.reserve(song.tempoChanges().size());
    for (const auto &change : song.tempoChanges()) {
        _changes.push_back({change.barIndex(), change.bpm(), change.beatsPerBar(), change.beatUnit()});
    }
    // Stable, so changes on one bar stay in list order and the later one wins.
    std::stable_sort(_changes.begin(), _changes.end(),
                     [](const auto &a, const auto &b) { return a.startBar < b.startBar; });
    std::vector<TempoMapState> lastPerBar;
    lastPerBar.reserve(_changes.size());
    for (const auto &change : _changes) {
        // Sorting has put changes on one bar side by side, so comparing with the last kept one is
        // enough.
        if (!lastPerBar.empty() && lastPerBar.back().startBar == change.startBar) {
            lastPerBar.back() = change;
        } else {
            lastPerBar.push_back(change);
        }
    }
    _changes = std::move(lastPerBar);
}

const TempoMapState &SongTempoTimeline::at(std::int64_t bar) const {
    const auto after =
        std::upper_bound(_changes.begin(), _changes.end(), bar,
                         [](std::int64_t value, const auto &state) { return value < state.startBar; });
    // With changes at bars 5 and 9, bar 7 finds the 9 and steps back to the 5; bar 3 finds the
    // first change, which has nothing before it.
    return after == _changes.begin() ? _start : *std::prev(after);
}

}  // namespace zentrik
