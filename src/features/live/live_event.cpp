/*
 * Turns the events stored in a beat map into those shown for the current bar and for what comes
 * next. resolveSongPlaybackEvents looks backward from the playback bar for the current events and
 * forward for the next ones, and both searches convert the bar they find through
 * songPlaybackEventsAtStep. The free metronome's resolver reads no beat map and derives its one
 * event from the interval settings.
 */
#include "features/live/live_event.h"

#include <algorithm>

namespace zentrik {
namespace {

LiveEvent::Kind eventKind(const SongBeatmapEvent &event) {
    // The beat map guarantees the values each kind needs.
    switch (event.kind()) {
        case SongBeatmapEventKind::tempoChange:
            return TempoChangeEvent{event.bpm().value(), event.beatsPerBar().value(),
                                    event.beatUnit().value()};
        case SongBeatmapEventKind::loopStart:
        case SongBeatmapEventKind::loopEnd:
            return LoopEvent{event.loopIteration().value(), event.loopTotalIterations().value(),
                             event.kind() == SongBeatmapEventKind::loopStart};
        case SongBeatmapEventKind::songMarker:
            break;
    }
    // Song markers leave the switch with break and are built here, so the function returns a value
    // on every path.
    return SongMarkerEvent{event.label()};
}

std::int64_t entryCount(const SongBeatmap &beatmap) {
    return static_cast<std::int64_t>(beatmap.entries().size());
}

}  // namespace

LiveEventPair LiveMetronomeEventResolver::resolve(std::int64_t bpm,
                                                  const std::optional<IntervalSettings> &settings) const {
    if (!settings || !settings->bpmStepEnabled()) return {};
    return {{}, {LiveEvent(std::nullopt, IntervalStepEvent{bpm + settings->bpmStep()})}};
}

LiveEvents songPlaybackEventsAtStep(const SongBeatmapEntry &entry) {
    LiveEvents events;
    for (const auto &event : entry.events()) events.emplace_back(entry.barLabel(), eventKind(event));
    return events;
}

LiveEvents currentSongPlaybackEvents(const SongBeatmap &beatmap, std::int64_t playbackBar) {
    // A bar below 1 skips the loop and gives no events. With events in bars 1 and 5 only, bar 3
    // still shows those of bar 1.
    for (auto bar = std::min(playbackBar, entryCount(beatmap)); bar >= 1; --bar) {
        const auto &entry = beatmap.entryForPlaybackBar(bar);
        if (!entry.events().empty()) return songPlaybackEventsAtStep(entry);
    }
    return {};
}

LiveEventPair resolveSongPlaybackEvents(const SongBeatmap &beatmap, std::int64_t playbackBar) {
    LiveEventPair pair{currentSongPlaybackEvents(beatmap, playbackBar), {}};
    // Starting at 1 or later lets a position before the first bar find the events of bar 1 as the
    // next ones.
    for (auto bar = std::max<std::int64_t>(playbackBar + 1, 1); bar <= entryCount(beatmap); ++bar) {
        const auto &entry = beatmap.entryForPlaybackBar(bar);
        if (!entry.events().empty()) {
            pair.next = songPlaybackEventsAtStep(entry);
            break;
        }
    }
    return pair;
}

}  // namespace zentrik
