/*
 * Wraps one domain state so that QML can read it property by property. The getters compute their
 * results from the held state on demand and cache nothing, so no second copy can fall out of step.
 * There are no setters: a change means wrapping a new state, and C++ code gets the whole domain
 * value back through state().
 */
#pragma once

#include "core/domain/metronome_screen_state.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>

namespace zentrik {

// The metronome settings as QML reads them: one immutable value, replaced
// whole on every change. Enumerations appear by their value names; optional
// parts have an "enabled" flag (the other values of an absent part are 0).
class QmlMetronomeScreenState {
    // A gadget has no signals, so its properties are CONSTANT. Bindings refresh when the property
    // that holds this whole value notifies, not when a single field differs.
    Q_GADGET
    QML_VALUE_TYPE(metronomeScreenState)
    Q_PROPERTY(qint64 bpm READ bpm CONSTANT)
    Q_PROPERTY(qint64 beatsPerBar READ beatsPerBar CONSTANT)
    Q_PROPERTY(qint64 beatUnit READ beatUnit CONSTANT)
    Q_PROPERTY(QString subdivision READ subdivision CONSTANT)
    Q_PROPERTY(QString clickSoundSet READ clickSoundSet CONSTANT)
    Q_PROPERTY(qint64 masterVolumePercent READ masterVolumePercent CONSTANT)
    Q_PROPERTY(qint64 tapTempoTapCount READ tapTempoTapCount CONSTANT)
    Q_PROPERTY(QStringList accentPattern READ accentPattern CONSTANT)
    Q_PROPERTY(bool intervalEnabled READ intervalEnabled CONSTANT)
    Q_PROPERTY(qint64 intervalMinutes READ intervalMinutes CONSTANT)
    Q_PROPERTY(qint64 intervalSeconds READ intervalSeconds CONSTANT)
    Q_PROPERTY(bool bpmStepEnabled READ bpmStepEnabled CONSTANT)
    Q_PROPERTY(qint64 bpmStep READ bpmStep CONSTANT)
    Q_PROPERTY(bool maxDurationEnabled READ maxDurationEnabled CONSTANT)
    Q_PROPERTY(qint64 maxDurationMinutes READ maxDurationMinutes CONSTANT)
    Q_PROPERTY(qint64 maxDurationSeconds READ maxDurationSeconds CONSTANT)
    // Empty when no preset is applied.
    Q_PROPERTY(QString appliedPresetId READ appliedPresetId CONSTANT)

public:
    // A default-made value shows the initial settings, not zeros, so QML has something valid to
    // read before the first real state arrives.
    QmlMetronomeScreenState() : _state(MetronomeScreenState::initial()) {}
    explicit QmlMetronomeScreenState(MetronomeScreenState state) : _state(std::move(state)) {}

    // The reference points into this object, so copy the state if it has to outlive the wrapper.
    const MetronomeScreenState &state() const { return _state; }

    qint64 bpm() const { return _state.bpm(); }
    qint64 beatsPerBar() const { return _state.beatsPerBar(); }
    qint64 beatUnit() const { return _state.beatUnit(); }
    QString subdivision() const;
    QString clickSoundSet() const;
    qint64 masterVolumePercent() const { return _state.masterVolumePercent(); }
    qint64 tapTempoTapCount() const { return _state.tapTempoTapCount(); }
    QStringList accentPattern() const;
    // The presence of the settings is itself the flag. No separate boolean is stored that could
    // disagree with the interval getters.
    bool intervalEnabled() const { return _state.intervalSettings().has_value(); }
    qint64 intervalMinutes() const;
    qint64 intervalSeconds() const;
    bool bpmStepEnabled() const;
    qint64 bpmStep() const;
    bool maxDurationEnabled() const;
    qint64 maxDurationMinutes() const;
    qint64 maxDurationSeconds() const;
    QString appliedPresetId() const;

private:
    MetronomeScreenState _state;
};

}  // namespace zentrik
