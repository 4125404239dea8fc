/*
 * Answers tempo and meter questions by notation bar on top of SongTempoTimeline, which checks
 * nothing, so each public call validates the song before it builds one. A single bar is a lookup
 * in that timeline; the segments turn its list of changes into ranges that cover bar 1 to the end
 * bar without gap or overlap.
 */
#include "core/timing/tempo_map_evaluator.h"

#include "core/errors.h"

#include <string>

namespace zentrik {
namespace {

void requireBar(std::int64_t bar, std::int64_t endBar, const char *name) {
    if (bar < 1 || bar > endBar)
        throw InvalidArgumentError(bar, name, "must be between 1 and " + std::to_string(endBar));
}

void validateSong(const Song &song) {
    if (song.endBar() < 1) throw InvalidArgumentError(song.endBar(), "song.endBar", "must be at least 1");
    for (const auto &change : song.tempoChanges())
        requireBar(change.barIndex(), song.endBar(), "change.barIndex");
}

}  // namespace

TempoMapState TempoMapEvaluator::resolveAtBar(const Song &song, std::int64_t barIndex) const {
    validateSong(song);
    requireBar(barIndex, song.endBar(), "barIndex");
    return SongTempoTimeline(song).at(barIndex);
}

std::vector<TempoMapSegment> TempoMapEvaluator::buildSegments(const Song &song) const {
    validateSong(song);
    const SongTempoTimeline timeline(song);
    // A change at bar 1 replaces the start values instead of adding a segment.
    std::vector<TempoMapState> checkpoints;
    // The changes are in ascending order, so only the first can sit at bar 1.
    if (timeline.changes().empty() || timeline.changes().front().startBar != 1) {
        checkpoints.push_back(timeline.start());
    }
    checkpoints.insert(checkpoints.end(), timeline.changes().begin(), timeline.changes().end());

    std::vector<TempoMapSegment> segments;
    segments.reserve(checkpoints.size());
    for (std::size_t i = 0; i < checkpoints.size(); ++i) {
        // States at bars 1 and 5 with end bar 8 give the segments 1-4 and 5-8.
        const auto endBar = i + 1 < checkpoints.size() ? checkpoints[i + 1].startBar - 1 : song.endBar();
        segments.push_back({checkpoints[i].startBar, endBar, checkpoints[i]});
    }
    return segments;
}

}  // namespace zentrik
