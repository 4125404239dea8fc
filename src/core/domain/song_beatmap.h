#pragma once

// A song's playback order written out bar by bar: count-in bars, then the
// notation bars with every loop unrolled pass by pass and each alternative
// ending inserted after its pass, numbered from 1 as playback bars.

#include "core/domain/accent_level.h"
#include "core/domain/audio_cue.h"
#include "core/domain/enum_names.h"
#include "core/domain/subdivision.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

enum class SongBeatmapBarKind : std::uint8_t { countIn, notation, alternativeEnding };

template <>
struct EnumNames<SongBeatmapBarKind> {
    static constexpr std::string_view typeName = "SongBeatmapBarKind";
    static constexpr std::array<std::string_view, 3> names{"countIn", "notation", "alternativeEnding"};
};

enum class SongBeatmapEventKind : std::uint8_t { tempoChange, loopStart, loopEnd, songMarker };

template <>
struct EnumNames<SongBeatmapEventKind> {
    static constexpr std::string_view typeName = "SongBeatmapEventKind";
    static constexpr std::array<std::string_view, 4> names{"tempoChange", "loopStart", "loopEnd",
                                                           "songMarker"};
};

// An event shown at a playback bar.
class SongBeatmapEvent {
public:
    struct Fields {
        // id of the source tempo change, loop or song event.
        std::string id;
        SongBeatmapEventKind kind;
        std::string label;
        std::optional<std::string> barLabel{};
        // Tempo-change events.
        std::optional<std::int64_t> bpm{};
        std::optional<std::int64_t> beatsPerBar{};
        std::optional<std::int64_t> beatUnit{};
        // Loop events.
        std::optional<std::int64_t> loopStartBar{};
        std::optional<std::int64_t> loopEndBar{};
        std::optional<std::int64_t> loopIteration{};
        std::optional<std::int64_t> loopTotalIterations{};
        // Bar of the source record (within its ending for events of an ending).
        std::optional<std::int64_t> sourceBarIndex{};
        bool operator==(const Fields &) const = default;
    };

    explicit SongBeatmapEvent(Fields fields) : _fields(std::move(fields)) {}

    const std::string &id() const { return _fields.id; }
    SongBeatmapEventKind kind() const { return _fields.kind; }
    const std::string &label() const { return _fields.label; }
    const std::optional<std::string> &barLabel() const { return _fields.barLabel; }
    std::optional<std::int64_t> bpm() const { return _fields.bpm; }
    std::optional<std::int64_t> beatsPerBar() const { return _fields.beatsPerBar; }
    std::optional<std::int64_t> beatUnit() const { return _fields.beatUnit; }
    std::optional<std::int64_t> loopStartBar() const { return _fields.loopStartBar; }
    std::optional<std::int64_t> loopEndBar() const { return _fields.loopEndBar; }
    std::optional<std::int64_t> loopIteration() const { return _fields.loopIteration; }
    std::optional<std::int64_t> loopTotalIterations() const { return _fields.loopTotalIterations; }
    std::optional<std::int64_t> sourceBarIndex() const { return _fields.sourceBarIndex; }

    const Fields &fields() const { return _fields; }
    bool operator==(const SongBeatmapEvent &) const = default;

private:
    Fields _fields;
};

// An audio cue that sounds at the start of a playback bar.
class SongBeatmapAudioCueTrigger {
public:
    struct Fields {
        std::string sourceEventId;
        // Label of the bar the cue announces, not of the bar it sounds at.
        std::string sourceBarLabel;
        std::string label;
        AudioCue audioCue;
        bool operator==(const Fields &) const = default;
    };

    explicit SongBeatmapAudioCueTrigger(Fields fields) : _fields(std::move(fields)) {}

    const std::string &sourceEventId() const { return _fields.sourceEventId; }
    const std::string &sourceBarLabel() const { return _fields.sourceBarLabel; }
    const std::string &label() const { return _fields.label; }
    const AudioCue &audioCue() const { return _fields.audioCue; }

    const Fields &fields() const { return _fields; }
    bool operator==(const SongBeatmapAudioCueTrigger &) const = default;

private:
    Fields _fields;
};

// One playback bar.
class SongBeatmapEntry {
public:
    struct Fields {
        std::int64_t playbackBarIndex;
        std::string barLabel;
        SongBeatmapBarKind barKind;
        // 1 outside loops and for count-in bars.
        std::int64_t repeatPass;
        // For an ending bar the endBar of its loop; none for count-in bars.
        std::optional<std::int64_t> notationBarIndex{};
        // The next three are set only on alternative-ending bars.
        std::optional<std::string> loopId{};
        std::optional<std::string> alternativeEndingId{};
        std::optional<std::int64_t> alternativeEndingBarIndex{};
        std::int64_t bpm;
        std::int64_t beatsPerBar;
        std::int64_t beatUnit;
        Subdivision subdivision;
        // May be shorter or longer than beatsPerBar.
        std::vector<AccentLevel> accentPattern;
        std::vector<SongBeatmapEvent> events;
        std::vector<SongBeatmapAudioCueTrigger> audioCueTriggers;
        bool operator==(const Fields &) const = default;
    };

    explicit SongBeatmapEntry(Fields fields) : _fields(std::move(fields)) {}

    std::int64_t playbackBarIndex() const { return _fields.playbackBarIndex; }
    const std::string &barLabel() const { return _fields.barLabel; }
    SongBeatmapBarKind barKind() const { return _fields.barKind; }
    std::int64_t repeatPass() const { return _fields.repeatPass; }
    std::optional<std::int64_t> notationBarIndex() const { return _fields.notationBarIndex; }
    const std::optional<std::string> &loopId() const { return _fields.loopId; }
    const std::optional<std::string> &alternativeEndingId() const { return _fields.alternativeEndingId; }
    std::optional<std::int64_t> alternativeEndingBarIndex() const {
        return _fields.alternativeEndingBarIndex;
    }
    std::int64_t bpm() const { return _fields.bpm; }
    std::int64_t beatsPerBar() const { return _fields.beatsPerBar; }
    std::int64_t beatUnit() const { return _fields.beatUnit; }
    Subdivision subdivision() const { return _fields.subdivision; }
    const std::vector<AccentLevel> &accentPattern() const { return _fields.accentPattern; }
    const std::vector<SongBeatmapEvent> &events() const { return _fields.events; }
    const std::vector<SongBeatmapAudioCueTrigger> &audioCueTriggers() const {
        return _fields.audioCueTriggers;
    }

    const Fields &fields() const { return _fields; }
    bool operator==(const SongBeatmapEntry &) const = default;

private:
    Fields _fields;
};

// The entries in playback order. Copies share one immutable entry list, so
// passing a beat map around is cheap however long the song.
class SongBeatmap {
public:
    // Raises InvalidArgumentError unless entry i (from 1) has playbackBarIndex i.
    explicit SongBeatmap(std::vector<SongBeatmapEntry> entries);

    const std::vector<SongBeatmapEntry> &entries() const { return *_entries; }

    // The entry of playback bar `playbackBarIndex` (from 1); StateError outside the map.
    const SongBeatmapEntry &entryForPlaybackBar(std::int64_t playbackBarIndex) const;

    std::int64_t countInBarCount() const;

    // The first bar that is not a count-in bar; StateError when there is none.
    const SongBeatmapEntry &firstSongEntry() const;

    // The map without its count-in bars (and the cues that sat on them),
    // renumbered from 1; this same map when it has no count-in.
    SongBeatmap withoutCountIn() const;

    bool operator==(const SongBeatmap &other) const { return entries() == other.entries(); }

private:
    std::shared_ptr<const std::vector<SongBeatmapEntry>> _entries;
};

}  // namespace zentrik
