#pragma once

#include "core/domain/audio_cue.h"
#include "core/domain/date_time.h"
#include "core/domain/enum_names.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// Count-in bars, a timed pause, a wait for the user, and an audio cue.
enum class SetlistTransitionStepType : std::uint8_t { countInBars, pauseTimer, manual, audio };

template <>
struct EnumNames<SetlistTransitionStepType> {
    static constexpr std::string_view typeName = "SetlistTransitionStepType";
    static constexpr std::array<std::string_view, 4> names{"countInBars", "pauseTimer", "manual", "audio"};
};

// One step between two setlist items.
class SetlistTransitionStep {
public:
    struct Fields {
        std::string id;
        SetlistTransitionStepType type;
        // countInBars: bars; pauseTimer: whole seconds; unused by manual and audio.
        std::int64_t value;
        // Only an audio step has one.
        std::optional<AudioCue> audioCue{};
        bool operator==(const Fields &) const = default;
    };

    explicit SetlistTransitionStep(Fields fields) : _fields(std::move(fields)) {}

    const std::string &id() const { return _fields.id; }
    SetlistTransitionStepType type() const { return _fields.type; }
    std::int64_t value() const { return _fields.value; }
    const std::optional<AudioCue> &audioCue() const { return _fields.audioCue; }

    const Fields &fields() const { return _fields; }
    bool operator==(const SetlistTransitionStep &) const = default;

private:
    Fields _fields;
};

// What SetlistItem::copyWith replaces; an omitted field keeps the old value.
struct SetlistItemChanges {
    std::optional<bool> playbackEnabled{};
    std::optional<bool> playAttachedAudio{};
    std::optional<std::vector<SetlistTransitionStep>> transitionSteps{};
};

// One song of a setlist. songId is a plain reference that may name a deleted song.
class SetlistItem {
public:
    struct Fields {
        std::string id;
        std::string songId;
        // The song's title when the item was added.
        std::string songTitle;
        bool playbackEnabled;
        bool playAttachedAudio;
        // Run in list order before this item's song.
        std::vector<SetlistTransitionStep> transitionSteps;
        bool operator==(const Fields &) const = default;
    };

    explicit SetlistItem(Fields fields) : _fields(std::move(fields)) {}

    const std::string &id() const { return _fields.id; }
    const std::string &songId() const { return _fields.songId; }
    const std::string &songTitle() const { return _fields.songTitle; }
    bool playbackEnabled() const { return _fields.playbackEnabled; }
    bool playAttachedAudio() const { return _fields.playAttachedAudio; }
    const std::vector<SetlistTransitionStep> &transitionSteps() const { return _fields.transitionSteps; }

    // id, songId and songTitle never change.
    SetlistItem copyWith(SetlistItemChanges changes = {}) const;

    const Fields &fields() const { return _fields; }
    bool operator==(const SetlistItem &) const = default;

private:
    Fields _fields;
};

// What Setlist::copyWith replaces; an omitted field keeps the old value.
struct SetlistChanges {
    std::optional<std::string> title{};
    std::optional<std::vector<SetlistItem>> items{};
};

// An ordered programme of songs.
class Setlist {
public:
    struct Fields {
        std::string id;
        std::string title;
        DateTime createdAt;
        // In playing order.
        std::vector<SetlistItem> items;
        bool operator==(const Fields &) const = default;
    };

    explicit Setlist(Fields fields) : _fields(std::move(fields)) {}

    const std::string &id() const { return _fields.id; }
    const std::string &title() const { return _fields.title; }
    DateTime createdAt() const { return _fields.createdAt; }
    const std::vector<SetlistItem> &items() const { return _fields.items; }

    // id and createdAt never change.
    Setlist copyWith(SetlistChanges changes = {}) const;

    const Fields &fields() const { return _fields; }
    bool operator==(const Setlist &) const = default;

private:
    Fields _fields;
};

}  // namespace zentrik
