#pragma once

// What the live screen shows as the events of the current bar and the next
// ones: tempo changes, loop starts and ends with their pass, song markers, and
// the tempo the next interval-training step will set.

#include "core/domain/interval_settings.h"
#include "core/domain/song_beatmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zentrik {

struct TempoChangeEvent {
    std::int64_t bpm;
    std::int64_t beatsPerBar;
    std::int64_t beatUnit;
    bool operator==(const TempoChangeEvent &) const = default;
};

struct LoopEvent {
    std::int64_t iteration;  // the pass, from 1
    std::int64_t totalIterations;
    bool isStart;  // true at the loop's first bar, false at its last
    bool operator==(const LoopEvent &) const = default;
};

struct SongMarkerEvent {
    std::string label;
    bool operator==(const SongMarkerEvent &) const = default;
};

struct IntervalStepEvent {
    std::int64_t bpm;  // the tempo after the next step
    bool operator==(const IntervalStepEvent &) const = default;
};

// One event and the label of the beat-map bar it belongs to (none for interval events).
class LiveEvent {
public:
    using Kind = std::variant<TempoChangeEvent, LoopEvent, SongMarkerEvent, IntervalStepEvent>;

    LiveEvent(std::optional<std::string> barLabel, Kind kind)
        : _barLabel(std::move(barLabel)), _kind(std::move(kind)) {}

    const std::optional<std::string> &barLabel() const { return _barLabel; }
    const Kind &kind() const { return _kind; }
    bool operator==(const LiveEvent &) const = default;

private:
    std::optional<std::string> _barLabel;
    Kind _kind;
};

using LiveEvents = std::vector<LiveEvent>;

struct LiveEventPair {
    LiveEvents current;
    LiveEvents next;
    bool operator==(const LiveEventPair &) const = default;
};

// The free metronome's events: nothing current, and the tempo of the next
// interval step when steps are on (not clamped: 318 + 5 reads 323).
class LiveMetronomeEventResolver {
public:
    LiveEventPair resolve(std::int64_t bpm, const std::optional<IntervalSettings> &settings) const;
};

// The beat-map events of one bar as live events, in stored order.
LiveEvents songPlaybackEventsAtStep(const SongBeatmapEntry &entry);
// From the bar back to bar 1, the events of the first bar that has any; a bar
// past the end reads the last entry.
LiveEvents currentSongPlaybackEvents(const SongBeatmap &beatmap, std::int64_t playbackBar);
// Current events for the bar, and the events of the first later bar that has any.
LiveEventPair resolveSongPlaybackEvents(const SongBeatmap &beatmap, std::int64_t playbackBar);

}  // namespace zentrik
