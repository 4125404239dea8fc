#pragma once

// A song and its whole tempo map. Lists may be in any order; readers that need
// an order sort their own copy. Bar numbers count from 1; inside an
// alternative ending they count from 1 within that ending.

#include "core/domain/accent_level.h"
#include "core/domain/audio_cue.h"
#include "core/domain/date_time.h"
#include "core/domain/linked_audio_file.h"
#include "core/domain/subdivision.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// A step change of tempo and meter that holds from its bar on.
class SongTempoChange {
public:
    struct Fields {
        std::string id;
        std::int64_t barIndex;
        std::int64_t bpm;
        std::int64_t beatsPerBar;
        std::int64_t beatUnit;
        bool operator==(const Fields &) const = default;
    };

    explicit SongTempoChange(Fields fields) : _fields(std::move(fields)) {}

    const std::string &id() const { return _fields.id; }
    std::int64_t barIndex() const { return _fields.barIndex; }
    std::int64_t bpm() const { return _fields.bpm; }
    std::int64_t beatsPerBar() const { return _fields.beatsPerBar; }
    std::int64_t beatUnit() const { return _fields.beatUnit; }

    const Fields &fields() const { return _fields; }
    bool operator==(const SongTempoChange &) const = default;

private:
    Fields _fields;
};

// The accents and subdivision of one bar.
class SongBarBeatPattern {
public:
    struct Fields {
        std::string id;
        std::int64_t barIndex;
        // One level per beat, first beat first; may be shorter than the bar.
        std::vector<AccentLevel> accents;
        Subdivision subdivision;
        // None: every pass of the bar; a number: only that loop pass.
        std::optional<std::int64_t> repeatPass{};
        bool operator==(const Fields &) const = default;
    };

    explicit SongBarBeatPattern(Fields fields) : _fields(std::move(fields)) {}

    const std::string &id() const { return _fields.id; }
    std::int64_t barIndex() const { return _fields.barIndex; }
    const std::vector<AccentLevel> &accents() const { return _fields.accents; }
    Subdivision subdivision() const { return _fields.subdivision; }
    std::optional<std::int64_t> repeatPass() const { return _fields.repeatPass; }

    const Fields &fields() const { return _fields; }
    bool operator==(const SongBarBeatPattern &) const = default;

private:
    Fields _fields;
};

// A labelled marker on a bar, optionally sounding a cue some bars ahead of it.
class SongEvent {
public:
    struct Fields {
        std::string id;
        std::int64_t barIndex;
        std::string label;
        std::optional<AudioCue> audioCue{};
        // Played bars before the event's bar at which the cue sounds (0 = at the bar).
        std::int64_t audioCueBarsBefore;
        bool operator==(const Fields &) const = default;
    };

    explicit SongEvent(Fields fields) : _fields(std::move(fields)) {}

    const std::string &id() const { return _fields.id; }
    std::int64_t barIndex() const { return _fields.barIndex; }
    const std::string &label() const { return _fields.label; }
    const std::optional<AudioCue> &audioCue() const { return _fields.audioCue; }
    std::int64_t audioCueBarsBefore() const { return _fields.audioCueBarsBefore; }

    const Fields &fields() const { return _fields; }
    bool operator==(const SongEvent &) const = default;

private:
    Fields _fields;
};

// Bars played right after one pass of a loop (a written-out volta); playback
// then goes on as it would after that pass.
class SongLoopAlternativeEnding {
public:
    struct Fields {
        std::string id;
        std::int64_t repeatPass;
        std::int64_t lengthBars;
        std::vector<SongTempoChange> tempoChanges;
        std::vector<SongEvent> songEvents;
        // Their repeatPass is not used.
        std::vector<SongBarBeatPattern> beatPatterns;
        bool operator==(const Fields &) const = default;
    };

    explicit SongLoopAlternativeEnding(Fields fields) : _fields(std::move(fields)) {}

    const std::string &id() const { return _fields.id; }
    std::int64_t repeatPass() const { return _fields.repeatPass; }
    std::int64_t lengthBars() const { return _fields.lengthBars; }
    const std::vector<SongTempoChange> &tempoChanges() const { return _fields.tempoChanges; }
    const std::vector<SongEvent> &songEvents() const { return _fields.songEvents; }
    const std::vector<SongBarBeatPattern> &beatPatterns() const { return _fields.beatPatterns; }

    const Fields &fields() const { return _fields; }
    bool operator==(const SongLoopAlternativeEnding &) const = default;

private:
    Fields _fields;
};

// A range of notation bars played repeatCount + 1 times.
class SongLoop {
public:
    struct Fields {
        std::string id;
        std::int64_t startBar;
        // Inclusive.
        std::int64_t endBar;
        std::int64_t repeatCount;
        std::vector<SongLoopAlternativeEnding> alternativeEndings;
        bool operator==(const Fields &) const = default;
    };

    explicit SongLoop(Fields fields) : _fields(std::move(fields)) {}

    const std::string &id() const { return _fields.id; }
    std::int64_t startBar() const { return _fields.startBar; }
    std::int64_t endBar() const { return _fields.endBar; }
    std::int64_t repeatCount() const { return _fields.repeatCount; }
    const std::vector<SongLoopAlternativeEnding> &alternativeEndings() const {
        return _fields.alternativeEndings;
    }

    const Fields &fields() const { return _fields; }
    bool operator==(const SongLoop &) const = default;

private:
    Fields _fields;
};

// What Song::copyWith replaces; an omitted field keeps the old value.
// clearLinkedAudio removes the linked audio, even when linkedAudio is given.
struct SongChanges {
    std::optional<std::string> title{};
    std::optional<std::int64_t> startBpm{};
    std::optional<std::int64_t> beatsPerBar{};
    std::optional<std::int64_t> beatUnit{};
    std::optional<std::int64_t> countInBars{};
    std::optional<std::int64_t> endBar{};
    std::optional<std::vector<SongTempoChange>> tempoChanges{};
    std::optional<std::vector<SongLoop>> loops{};
    std::optional<std::vector<SongEvent>> songEvents{};
    std::optional<std::vector<SongBarBeatPattern>> beatPatterns{};
    std::optional<LinkedAudioFile> linkedAudio{};
    bool clearLinkedAudio = false;
};

class Song {
public:
    struct Fields {
        std::string id;
        std::string title;
        DateTime createdAt;
        std::int64_t startBpm;
        std::int64_t beatsPerBar;
        // Note value of one beat: 1, 2, 4, 8, 16 or 32 (4 is a quarter note).
        std::int64_t beatUnit;
        // Bars played before bar 1 (0 = none).
        std::int64_t countInBars;
        // Last notation bar.
        std::int64_t endBar;
        std::vector<SongTempoChange> tempoChanges;
        std::vector<SongLoop> loops;
        std::vector<SongEvent> songEvents;
        std::vector<SongBarBeatPattern> beatPatterns;
        std::optional<LinkedAudioFile> linkedAudio{};
        bool operator==(const Fields &) const = default;
    };

    explicit Song(Fields fields) : _fields(std::move(fields)) {}

    const std::string &id() const { return _fields.id; }
    const std::string &title() const { return _fields.title; }
    DateTime createdAt() const { return _fields.createdAt; }
    std::int64_t startBpm() const { return _fields.startBpm; }
    std::int64_t beatsPerBar() const { return _fields.beatsPerBar; }
    std::int64_t beatUnit() const { return _fields.beatUnit; }
    std::int64_t countInBars() const { return _fields.countInBars; }
    std::int64_t endBar() const { return _fields.endBar; }
    const std::vector<SongTempoChange> &tempoChanges() const { return _fields.tempoChanges; }
    const std::vector<SongLoop> &loops() const { return _fields.loops; }
    const std::vector<SongEvent> &songEvents() const { return _fields.songEvents; }
    const std::vector<SongBarBeatPattern> &beatPatterns() const { return _fields.beatPatterns; }
    const std::optional<LinkedAudioFile> &linkedAudio() const { return _fields.linkedAudio; }

    // id and createdAt never change.
    Song copyWith(SongChanges changes = {}) const;

    const Fields &fields() const { return _fields; }
    bool operator==(const Song &) const = default;

private:
    Fields _fields;
};

}  // namespace zentrik
