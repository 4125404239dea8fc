#pragma once

#include "core/domain/audio_mixer_state.h"
#include "core/playback/audio_engine.h"
#include "core/repositories/mixer_settings_repository.h"
#include "log/logger.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <cstdint>
#include <deque>

namespace zentrik {

// The mixer's state as QML reads it.
struct AudioMixerStateView {
    Q_GADGET
    QML_VALUE_TYPE(audioMixerState)
    Q_PROPERTY(int metronomeVolumePercent MEMBER metronomeVolumePercent)
    Q_PROPERTY(int songVolumePercent MEMBER songVolumePercent)
    Q_PROPERTY(int cueVolumePercent MEMBER cueVolumePercent)
    Q_PROPERTY(int transitionVolumePercent MEMBER transitionVolumePercent)

public:
    int metronomeVolumePercent = 0;
    int songVolumePercent = 0;
    int cueVolumePercent = 0;
    int transitionVolumePercent = 0;
};

// The four user volumes: the metronome's goes to the engine's click
// channels, the others are factors the players read when they play. Every
// change is saved in the background, one save after another. UI thread only.
class AudioMixerController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application.")
    Q_PROPERTY(zentrik::AudioMixerStateView state READ stateView NOTIFY stateChanged)

public:
    AudioMixerController(MixerSettingsRepository &store, IAudioEngine &engine, QObject *parent = nullptr);

    const AudioMixerState &state() const { return _state; }
    AudioMixerStateView stateView() const;

    // Loads the stored volumes and applies the metronome's to the engine. A
    // store that fails keeps the current volumes (still applied); never fails.
    QCoro::Task<void> loadPersistedSettings();

    // Each keeps the percentage within 0..100 and saves in the background.
    Q_INVOKABLE void setMetronomeVolumePercent(qint64 percent);
    Q_INVOKABLE void setSongVolumePercent(qint64 percent);
    Q_INVOKABLE void setCueVolumePercent(qint64 percent);
    Q_INVOKABLE void setTransitionVolumePercent(qint64 percent);

    // Percent / 100 (stored values above 100 give factors above 1).
    double songVolumeFactor() const { return static_cast<double>(_state.songVolumePercent()) / 100.0; }
    double cueVolumeFactor() const { return static_cast<double>(_state.cueVolumePercent()) / 100.0; }
    double transitionVolumeFactor() const {
        return static_cast<double>(_state.transitionVolumePercent()) / 100.0;
    }

signals:
    void stateChanged();

private:
    void _applyMetronomeVolume(std::int64_t percent);
    void _replaceState(const AudioMixerState &state);
    void _persist();
    QCoro::Task<void> _saveQueued();

    MixerSettingsRepository &_store;
    IAudioEngine &_engine;
    AudioMixerState _state = AudioMixerState::initial();
    // States waiting for their save, oldest first; one save runs at a time.
    std::deque<AudioMixerState> _queuedSaves;
    bool _saving = false;
    zt::log::Logger _logger{"AudioMixerController"};
};

}  // namespace zentrik
