/*
 * Defines an immutable snapshot and the change set that derives the next one from it. The snapshot
 * keeps its values in one Fields struct, whose defaults are the stopped state; C++ code reads them
 * through typed getters, and QML through properties that narrow or wrap them. A change goes
 * through copyWith, which yields another snapshot, so a holder must swap the whole value to show
 * it. Equality compares the fields and can tell whether two snapshots differ.
 */
#pragma once

// The live screen's one state value: whether playback runs, the position and
// tempo of the current pulse, the events, the setlist position, transition
// messages and the interval-training countdowns. Replaced whole on every
// change; QML reads it through the properties below.

#include "core/domain/accent_level.h"
#include "features/live/live_event.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <optional>
#include <string>

namespace zentrik {

// What LiveScreenState::copyWith replaces; an omitted field keeps the old
// value. A clear flag sets its field to none and wins over a value given for it.
struct LiveScreenStateChanges {
    // Callers fill this struct with designated initializers, which C++ accepts only in declaration
    // order. Moving a member can therefore stop callers from compiling, and the clear flags must
    // be named after the values.
    std::optional<bool> isPlaying{};
    std::optional<bool> isStarting{};
    std::optional<std::int64_t> bpm{};
    std::optional<std::int64_t> beatsPerBar{};
    std::optional<std::int64_t> beatUnit{};
    std::optional<std::int64_t> barIndex{};
    // Nullopt here means the label stays as it is, not that it goes away; clearBarLabel removes
    // it. The same holds for the other fields that have a clear flag.
    std::optional<std::string> barLabel{};
    std::optional<std::int64_t> beatIndex{};
    std::optional<std::int64_t> pulseIndex{};
    std::optional<std::int64_t> pulseCount{};
    std::optional<AccentLevel> accentLevel{};
    // An empty collection given here replaces the old events with none, which is why the events
    // need no clear flag.
    std::optional<LiveEvents> currentEvents{};
    std::optional<LiveEvents> nextEvents{};
    std::optional<std::string> currentSongTitle{};
    std::optional<std::int64_t> currentSongIndex{};
    std::optional<std::int64_t> totalSongs{};
    std::optional<bool> isTransitioning{};
    std::optional<std::string> transitionMessage{};
    std::optional<bool> isWaitingForManualAdvance{};
    std::optional<std::int64_t> intervalRemainingSeconds{};
    std::optional<std::int64_t> maxDurationRemainingSeconds{};
    std::optional<std::string> errorMessage{};
    std::optional<bool> canLeave{};
    std::optional<bool> backingTrackPlaysOn{};
    std::optional<std::string> backingTrackWarning{};
    // The flags exist for the fields that are optional in Fields. A field with a plain type there
    // cannot be none and so has no flag.
    bool clearBarLabel = false;
    bool clearCurrentSongTitle = false;
    bool clearCurrentSongIndex = false;
    bool clearTotalSongs = false;
    bool clearTransitionMessage = false;
    bool clearIntervalRemainingSeconds = false;
    bool clearMaxDurationRemainingSeconds = false;
    bool clearErrorMessage = false;
    bool clearBackingTrackWarning = false;
};

// A gadget is a plain value with properties but no signals. The properties are marked CONSTANT
// since a given snapshot does not change, so bindings refresh when the object that holds the
// snapshot announces a new one.
class LiveScreenState {
    Q_GADGET
    Q_PROPERTY(bool isPlaying READ isPlaying CONSTANT)
    Q_PROPERTY(bool isStarting READ isStarting CONSTANT)
    Q_PROPERTY(int bpm READ qmlBpm CONSTANT)
    Q_PROPERTY(int beatsPerBar READ qmlBeatsPerBar CONSTANT)
    Q_PROPERTY(int beatUnit READ qmlBeatUnit CONSTANT)
    Q_PROPERTY(int barIndex READ qmlBarIndex CONSTANT)
    Q_PROPERTY(QVariant barLabel READ qmlBarLabel CONSTANT)
    Q_PROPERTY(int beatIndex READ qmlBeatIndex CONSTANT)
    Q_PROPERTY(int pulseIndex READ qmlPulseIndex CONSTANT)
    Q_PROPERTY(int pulseCount READ qmlPulseCount CONSTANT)
    Q_PROPERTY(QString accentLevel READ qmlAccentLevel CONSTANT)
    Q_PROPERTY(QVariantList currentEvents READ qmlCurrentEvents CONSTANT)
    Q_PROPERTY(QVariantList nextEvents READ qmlNextEvents CONSTANT)
    Q_PROPERTY(QVariant currentSongTitle READ qmlCurrentSongTitle CONSTANT)
    Q_PROPERTY(QVariant currentSongIndex READ qmlCurrentSongIndex CONSTANT)
    Q_PROPERTY(QVariant totalSongs READ qmlTotalSongs CONSTANT)
    Q_PROPERTY(bool isTransitioning READ isTransitioning CONSTANT)
    Q_PROPERTY(QVariant transitionMessage READ qmlTransitionMessage CONSTANT)
    Q_PROPERTY(bool isWaitingForManualAdvance READ isWaitingForManualAdvance CONSTANT)
    Q_PROPERTY(QVariant intervalRemainingSeconds READ qmlIntervalRemainingSeconds CONSTANT)
    Q_PROPERTY(QVariant maxDurationRemainingSeconds READ qmlMaxDurationRemainingSeconds CONSTANT)
    Q_PROPERTY(QVariant errorMessage READ qmlErrorMessage CONSTANT)
    Q_PROPERTY(bool canLeave READ canLeave CONSTANT)
    Q_PROPERTY(bool backingTrackPlaysOn READ backingTrackPlaysOn CONSTANT)
    Q_PROPERTY(QVariant backingTrackWarning READ qmlBackingTrackWarning CONSTANT)

public:
    // The plain data behind the state, kept apart so that it can be built with designated
    // initializers. A field added here also needs a line in copyWith, and one in
    // LiveScreenStateChanges if it is to be changed that way.
    struct Fields {
        bool isPlaying = false;
        bool isStarting = false;
        std::int64_t bpm = 120;
        std::int64_t beatsPerBar = 4;
        std::int64_t beatUnit = 4;
        // During a song this is the notated bar number, or the playback bar where the entry has no
        // notated one; for the free metronome it is the bar of the tick.
        std::int64_t barIndex = 0;
        std::optional<std::string> barLabel{};
        // Ticks count beats and pulses from 1, so 0 in either index means that no pulse has been
        // shown yet.
        std::int64_t beatIndex = 0;
        std::int64_t pulseIndex = 0;
        // Pulses in one beat, not in the bar: a bar of 4 beats with a count of 2 has 8 pulses.
        std::int64_t pulseCount = 1;
        AccentLevel accentLevel = AccentLevel::normal;
        LiveEvents currentEvents{};
        LiveEvents nextEvents{};
        std::optional<std::string> currentSongTitle{};
        // The song's number within the setlist, none when a song plays on its own or has ended.
        std::optional<std::int64_t> currentSongIndex{};
        std::optional<std::int64_t> totalSongs{};
        bool isTransitioning = false;
        std::optional<std::string> transitionMessage{};
        bool isWaitingForManualAdvance = false;
        std::optional<std::int64_t> intervalRemainingSeconds{};
        std::optional<std::int64_t> maxDurationRemainingSeconds{};
        std::optional<std::string> errorMessage{};
        // Whether the screen may be left now: nothing plays, starts or waits
        // for a pending step. The end messages of a setlist never hold the user.
        bool canLeave = true;
        // A single song has ended and its backing track still sounds: Play
        // reads Stop and fades it out.
        bool backingTrackPlaysOn = false;
        // Set when the song that Play starts (or that plays) has a backing
        // track that cannot be loaded: it plays without it.
        std::optional<std::string> backingTrackWarning{};
        // Compares member by member, so a field added later takes part without further work.
        bool operator==(const Fields &) const = default;
    };

    LiveScreenState() = default;
    // Takes the fields by value and moves them in, so a temporary, as copyWith passes, is not
    // copied again. It is explicit, so Fields do not turn into a state unnoticed.
    explicit LiveScreenState(Fields fields) : _fields(std::move(fields)) {}

    // Stopped at 120 BPM in 4/4, nothing shown.
    static LiveScreenState initial() { return LiveScreenState(); }

    bool isPlaying() const { return _fields.isPlaying; }
    bool isStarting() const { return _fields.isStarting; }
    std::int64_t bpm() const { return _fields.bpm; }
    std::int64_t beatsPerBar() const { return _fields.beatsPerBar; }
    std::int64_t beatUnit() const { return _fields.beatUnit; }
    std::int64_t barIndex() const { return _fields.barIndex; }
    // The getters for strings and events return references into this snapshot. They end with it,
    // so code that replaces the state must copy first what it still needs afterwards.
    const std::optional<std::string> &barLabel() const { return _fields.barLabel; }
    std::int64_t beatIndex() const { return _fields.beatIndex; }
    std::int64_t pulseIndex() const { return _fields.pulseIndex; }
    std::int64_t pulseCount() const { return _fields.pulseCount; }
    AccentLevel accentLevel() const { return _fields.accentLevel; }
    const LiveEvents &currentEvents() const { return _fields.currentEvents; }
    const LiveEvents &nextEvents() const { return _fields.nextEvents; }
    const std::optional<std::string> &currentSongTitle() const { return _fields.currentSongTitle; }
    std::optional<std::int64_t> currentSongIndex() const { return _fields.currentSongIndex; }
    std::optional<std::int64_t> totalSongs() const { return _fields.totalSongs; }
    bool isTransitioning() const { return _fields.isTransitioning; }
    const std::optional<std::string> &transitionMessage() const { return _fields.transitionMessage; }
    bool isWaitingForManualAdvance() const { return _fields.isWaitingForManualAdvance; }
    std::optional<std::int64_t> intervalRemainingSeconds() const { return _fields.intervalRemainingSeconds; }
    std::optional<std::int64_t> maxDurationRemainingSeconds() const {
        return _fields.maxDurationRemainingSeconds;
    }
    const std::optional<std::string> &errorMessage() const { return _fields.errorMessage; }
    bool canLeave() const { return _fields.canLeave; }
    bool backingTrackPlaysOn() const { return _fields.backingTrackPlaysOn; }
    const std::optional<std::string> &backingTrackWarning() const { return _fields.backingTrackWarning; }

    // Without an argument the result equals this state. The current object is left untouched, so
    // the result must be stored to have an effect.
    LiveScreenState copyWith(const LiveScreenStateChanges &changes = {}) const;

    // A read-only view that lives as long as this state does.
    const Fields &fields() const { return _fields; }
    bool operator==(const LiveScreenState &) const = default;

private:
    // The properties are declared as int while the fields hold 64 bits, so these getters narrow
    // without a check. The values must lie within the range of int to reach QML unchanged.
    int qmlBpm() const { return static_cast<int>(bpm()); }
    int qmlBeatsPerBar() const { return static_cast<int>(beatsPerBar()); }
    int qmlBeatUnit() const { return static_cast<int>(beatUnit()); }
    int qmlBarIndex() const { return static_cast<int>(barIndex()); }
    int qmlBeatIndex() const { return static_cast<int>(beatIndex()); }
    int qmlPulseIndex() const { return static_cast<int>(pulseIndex()); }
    int qmlPulseCount() const { return static_cast<int>(pulseCount()); }
    // The getters from here on build a new string, list or variant at each read. They are private
    // because C++ code has the typed getters above; the meta-object code that moc generates for
    // the class can still call them.
    QString qmlAccentLevel() const;
    QVariantList qmlCurrentEvents() const;
    QVariantList qmlNextEvents() const;
    QVariant qmlBarLabel() const;
    QVariant qmlCurrentSongTitle() const;
    QVariant qmlCurrentSongIndex() const;
    QVariant qmlTotalSongs() const;
    QVariant qmlTransitionMessage() const;
    QVariant qmlIntervalRemainingSeconds() const;
    QVariant qmlMaxDurationRemainingSeconds() const;
    QVariant qmlErrorMessage() const;
    QVariant qmlBackingTrackWarning() const;

    // The class's sole data member, which is why the defaulted comparison of states comes down to
    // comparing Fields.
    Fields _fields;
};

}  // namespace zentrik

// Lets the state travel inside a QVariant. The macro has to stand outside the namespace, with the
// qualified name and after the complete class.
Q_DECLARE_METATYPE(zentrik::LiveScreenState)
