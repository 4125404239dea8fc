/*
 * Turns the held metronome state into the plain strings, integers and flags that QML binds to.
 * Enumerations go through one shared name lookup. The interval settings are optional, so each
 * getter that needs them looks them up again and falls back to 0 or false when they are absent.
 */
#include "features/metronome/qml_metronome_screen_state.h"

#include "core/domain/enum_names.h"
#include "features/metronome/metronome_settings_rules.h"

namespace zentrik {
namespace {

template <typename E>
QString nameOf(E value) {
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    const std::string_view name = enumName(value);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

QString QmlMetronomeScreenState::subdivision() const {
    return nameOf(_state.subdivision());
}

QString QmlMetronomeScreenState::clickSoundSet() const {
    return nameOf(_state.clickSoundSet());
}

QStringList QmlMetronomeScreenState::accentPattern() const {
    QStringList names;
    for (const AccentLevel accent : _state.accentPattern()) names.append(nameOf(accent));
    return names;
}

qint64 QmlMetronomeScreenState::intervalMinutes() const {
    const auto &settings = _state.intervalSettings();
    return settings ? metronome_rules::wholeMinutes(settings->interval()) : 0;
}

qint64 QmlMetronomeScreenState::intervalSeconds() const {
    const auto &settings = _state.intervalSettings();
    return settings ? metronome_rules::secondsPart(settings->interval()) : 0;
}

bool QmlMetronomeScreenState::bpmStepEnabled() const {
    const auto &settings = _state.intervalSettings();
    return settings && settings->bpmStepEnabled();
}

// The step is reported even while bpmStepEnabled is false, so a reader has to check the flag as
// well.
qint64 QmlMetronomeScreenState::bpmStep() const {
    const auto &settings = _state.intervalSettings();
    return settings ? settings->bpmStep() : 0;
}

bool QmlMetronomeScreenState::maxDurationEnabled() const {
    const auto &settings = _state.intervalSettings();
    // Tests that a duration is present, not how long it is, so a present duration of zero still
    // counts as enabled.
    return settings && settings->maxDuration();
}

qint64 QmlMetronomeScreenState::maxDurationMinutes() const {
    const auto &settings = _state.intervalSettings();
    // maxDurationEnabled checks both the settings and the duration, so neither dereference runs on
    // an absent value.
    return maxDurationEnabled() ? metronome_rules::wholeMinutes(*settings->maxDuration()) : 0;
}

qint64 QmlMetronomeScreenState::maxDurationSeconds() const {
    const auto &settings = _state.intervalSettings();
    return maxDurationEnabled() ? metronome_rules::secondsPart(*settings->maxDuration()) : 0;
}

QString QmlMetronomeScreenState::appliedPresetId() const {
    const auto &id = _state.appliedPresetId();
    return id ? QString::fromStdString(*id) : QString();
}

}  // namespace zentrik
