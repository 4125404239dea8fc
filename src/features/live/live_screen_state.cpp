/*
 * Builds changed copies of the live screen's state and turns its values into types QML can read.
 * copyWith merges a change set with the current fields through pick and pickOptional and returns a
 * new state, leaving the old one as it was. The qml getters go through text, number and eventList,
 * where an absent value becomes an invalid QVariant and an event becomes a map tagged with its
 * kind. The map keys and kind names are the contract with the QML that reads them, so renaming one
 * here breaks its reader.
 */
#include "features/live/live_screen_state.h"

#include "core/domain/enum_names.h"

#include <QVariantMap>

namespace zentrik {
namespace {

// Picks for a field that has a value at all times: nullopt means unchanged, so a given false or 0
// still replaces the old value.
template <typename T>
T pick(const std::optional<T> &given, const T &old) {
    return given ? *given : old;
}

// Picks for a field that may itself be none. Since a nullopt in given already means unchanged,
// emptying the field needs the separate flag. With old 5: given 3 yields 3, no given yields 5, and
// clear yields none even when 3 is given.
template <typename T>
std::optional<T> pickOptional(const std::optional<T> &given, const std::optional<T> &old, bool clear) {
    if (clear) return std::nullopt;
    return given ? given : old;
}

// None becomes an invalid QVariant, which QML sees as undefined, so an empty string stays distinct
// from no string.
QVariant text(const std::optional<std::string> &value) {
    return value ? QVariant(QString::fromStdString(*value)) : QVariant();
}

// The cast names QVariant's qlonglong constructor outright, because std::int64_t is a different
// integer type on some platforms. A stored 0 stays a valid number, unlike none.
QVariant number(const std::optional<std::int64_t> &value) {
    return value ? QVariant(static_cast<qlonglong>(*value)) : QVariant();
}

// One event as the screen reads it: its kind's name, its bar label and its values.
QVariantMap eventMap(const LiveEvent &event) {
    QVariantMap map{{"barLabel", text(event.barLabel())}};
    // Adds the keys that belong to the event's kind to the shared barLabel. The last branch has no
    // type test: a kind newly added to the variant lands there and is reported as intervalStep if
    // it has a bpm, or else fails to compile.
    std::visit(
        [&map](const auto &kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, TempoChangeEvent>) {
                map.insert({{"kind", "tempoChange"},
                            {"bpm", static_cast<qlonglong>(kind.bpm)},
                            {"beatsPerBar", static_cast<qlonglong>(kind.beatsPerBar)},
                            {"beatUnit", static_cast<qlonglong>(kind.beatUnit)}});
            } else if constexpr (std::is_same_v<Kind, LoopEvent>) {
                map.insert({{"kind", "loop"},
                            {"iteration", static_cast<qlonglong>(kind.iteration)},
                            {"totalIterations", static_cast<qlonglong>(kind.totalIterations)},
                            {"isStart", kind.isStart}});
            } else if constexpr (std::is_same_v<Kind, SongMarkerEvent>) {
                map.insert({{"kind", "songMarker"}, {"label", QString::fromStdString(kind.label)}});
            } else {
                map.insert({{"kind", "intervalStep"}, {"bpm", static_cast<qlonglong>(kind.bpm)}});
            }
        },
        event.kind());
    return map;
}

// Keeps the order of the events, and an empty collection gives an empty list rather than an
// undefined value.
QVariantList eventList(const LiveEvents &events) {
    QVariantList list;
    for (const auto &event : events) list.append(eventMap(event));
    return list;
}

}  // namespace

// Each field must be named in this initializer. One left out would not keep its old value but fall
// back to its default in Fields, for example a bpm of 120 whatever was playing.
LiveScreenState LiveScreenState::copyWith(const LiveScreenStateChanges &c) const {
    const Fields &f = _fields;
    return LiveScreenState(Fields{
        .isPlaying = pick(c.isPlaying, f.isPlaying),
        .isStarting = pick(c.isStarting, f.isStarting),
        .bpm = pick(c.bpm, f.bpm),
        .beatsPerBar = pick(c.beatsPerBar, f.beatsPerBar),
        .beatUnit = pick(c.beatUnit, f.beatUnit),
        .barIndex = pick(c.barIndex, f.barIndex),
        .barLabel = pickOptional(c.barLabel, f.barLabel, c.clearBarLabel),
        .beatIndex = pick(c.beatIndex, f.beatIndex),
        .pulseIndex = pick(c.pulseIndex, f.pulseIndex),
        .pulseCount = pick(c.pulseCount, f.pulseCount),
        .accentLevel = pick(c.accentLevel, f.accentLevel),
        .currentEvents = pick(c.currentEvents, f.currentEvents),
        .nextEvents = pick(c.nextEvents, f.nextEvents),
        .currentSongTitle = pickOptional(c.currentSongTitle, f.currentSongTitle, c.clearCurrentSongTitle),
        .currentSongIndex = pickOptional(c.currentSongIndex, f.currentSongIndex, c.clearCurrentSongIndex),
        .totalSongs = pickOptional(c.totalSongs, f.totalSongs, c.clearTotalSongs),
        .isTransitioning = pick(c.isTransitioning, f.isTransitioning),
        .transitionMessage = pickOptional(c.transitionMessage, f.transitionMessage, c.clearTransitionMessage),
        .isWaitingForManualAdvance = pick(c.isWaitingForManualAdvance, f.isWaitingForManualAdvance),
        .intervalRemainingSeconds = pickOptional(c.intervalRemainingSeconds, f.intervalRemainingSeconds,
                                                 c.clearIntervalRemainingSeconds),
        .maxDurationRemainingSeconds = pickOptional(
            c.maxDurationRemainingSeconds, f.maxDurationRemainingSeconds, c.clearMaxDurationRemainingSeconds),
        .errorMessage = pickOptional(c.errorMessage, f.errorMessage, c.clearErrorMessage),
        .canLeave = pick(c.canLeave, f.canLeave),
        .backingTrackPlaysOn = pick(c.backingTrackPlaysOn, f.backingTrackPlaysOn),
        .backingTrackWarning =
            pickOptional(c.backingTrackWarning, f.backingTrackWarning, c.clearBackingTrackWarning),
    });
}

// The length is passed along with the data, so the conversion does not depend on a terminating
// zero after the name.
QString LiveScreenState::qmlAccentLevel() const {
    const auto name = enumName(accentLevel());
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
QVariantList LiveScreenState::qmlCurrentEvents() const {
    return eventList(currentEvents());
}
QVariantList LiveScreenState::qmlNextEvents() const {
    return eventList(nextEvents());
}
QVariant LiveScreenState::qmlBarLabel() const {
    return text(barLabel());
}
QVariant LiveScreenState::qmlCurrentSongTitle() const {
    return text(currentSongTitle());
}
QVariant LiveScreenState::qmlCurrentSongIndex() const {
    return number(currentSongIndex());
}
QVariant LiveScreenState::qmlTotalSongs() const {
    return number(totalSongs());
}
QVariant LiveScreenState::qmlTransitionMessage() const {
    return text(transitionMessage());
}
QVariant LiveScreenState::qmlIntervalRemainingSeconds() const {
    return number(intervalRemainingSeconds());
}
QVariant LiveScreenState::qmlMaxDurationRemainingSeconds() const {
    return number(maxDurationRemainingSeconds());
}
QVariant LiveScreenState::qmlErrorMessage() const {
    return text(errorMessage());
}
QVariant LiveScreenState::qmlBackingTrackWarning() const {
    return text(backingTrackWarning());
}

}  // namespace zentrik
