/*
 * Keeps the four volumes in one state value and passes every change on to QML and the store. A
 * setter clamps its input, replaces the state, which signals only a real difference, and queues a
 * snapshot for saving. The metronome's volume is also pushed to the engine at once, whereas the
 * others are read from the state by whoever plays. Loading replaces the state without saving it
 * again.
 */
#include "app/audio_mixer_controller.h"

#include "async/unawaited.h"
#include "core/domain/enum_names.h"
#include "core/errors.h"

#include <QPointer>

#include <algorithm>

namespace zentrik {

namespace {

std::int64_t clampVolume(std::int64_t percent) {
    return std::clamp<std::int64_t>(percent, 0, 100);
}

}  // namespace

AudioMixerController::AudioMixerController(MixerSettingsRepository &store, IAudioEngine &engine,
                                           QObject *parent)
    : QObject(parent), _store(store), _engine(engine) {}

AudioMixerStateView AudioMixerController::stateView() const {
    // Stored values are loaded as stored; QML shows them within int's range.
    const auto show = [](std::int64_t percent) {
        // A plain cast could wrap: a stored 3000000000 is shown as 2147483647, not as a negative
        // number.
        return static_cast<int>(std::clamp<std::int64_t>(percent, INT32_MIN, INT32_MAX));
    };
    return {show(_state.metronomeVolumePercent()), show(_state.songVolumePercent()),
            show(_state.cueVolumePercent()), show(_state.transitionVolumePercent())};
}

QCoro::Task<void> AudioMixerController::loadPersistedSettings() {
    try {
        const AudioMixerState loaded = co_await _store.load();
        // Stored values are not clamped on the way in; only the setters limit them to 0..100.
        _replaceState(loaded);
        _applyMetronomeVolume(_state.metronomeVolumePercent());
    } catch (...) {
        _logger.warning("Failed to load persisted mixer settings. Using defaults.",
                        errorText(std::current_exception()));
        // The engine has to be given a volume even when loading fails, so it gets the one from the
        // current state.
        _applyMetronomeVolume(_state.metronomeVolumePercent());
    }
}

void AudioMixerController::setMetronomeVolumePercent(qint64 percent) {
    const std::int64_t volume = clampVolume(percent);
    _applyMetronomeVolume(volume);
    _replaceState(_state.copyWith({.metronomeVolumePercent = volume}));
    _persist();
}

void AudioMixerController::setSongVolumePercent(qint64 percent) {
    _replaceState(_state.copyWith({.songVolumePercent = clampVolume(percent)}));
    _persist();
}

void AudioMixerController::setCueVolumePercent(qint64 percent) {
    _replaceState(_state.copyWith({.cueVolumePercent = clampVolume(percent)}));
    _persist();
}

void AudioMixerController::setTransitionVolumePercent(qint64 percent) {
    _replaceState(_state.copyWith({.transitionVolumePercent = clampVolume(percent)}));
    _persist();
}

void AudioMixerController::_applyMetronomeVolume(std::int64_t percent) {
    // A stored 150 gives 1.5 and is limited to 1.0 for the click channels, while songVolumeFactor
    // would return 1.5 for the same value.
    const double factor = std::clamp(static_cast<double>(percent) / 100.0, 0.0, 1.0);
    for (const auto variant : enumValues<ClickSoundVariant>()) _engine.setClickChannelVolume(variant, factor);
}

void AudioMixerController::_replaceState(const AudioMixerState &state) {
    // Setting the same value again emits nothing, so QML bindings are not run for no reason; the
    // setters still queue a save.
    if (state == _state) return;
    _state = state;
    emit stateChanged();
}

void AudioMixerController::_persist() {
    _queuedSaves.push_back(_state);
    // The running loop will pick up the new entry. After quick changes to 10, 20 and 30, the save
    // of 10 is under way while 20 and 30 wait, and 30 is written last.
    if (_saving) return;
    _saving = true;
    zt::async::unawaited(_saveQueued());
}

QCoro::Task<void> AudioMixerController::_saveQueued() {
    // The controller can be destroyed during a save, so members are touched again only after
    // checking this.
    const QPointer<AudioMixerController> alive(this);
    while (alive && !_queuedSaves.empty()) {
        // A copy in the coroutine's frame, as the queue entry is removed before the save has
        // finished.
        const AudioMixerState snapshot = _queuedSaves.front();
        _queuedSaves.pop_front();
        try {
            co_await _store.save(snapshot);
        } catch (...) {
            if (alive)
                _logger.warning("Failed to persist mixer settings.", errorText(std::current_exception()));
        }
    }
    // Cleared only once the queue is empty, so the next change starts a new loop; a failed save
    // does not end the loop early.
    if (alive) _saving = false;
}

}  // namespace zentrik
