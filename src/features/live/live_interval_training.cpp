// Interval training of the free metronome: the signal at the end of every
// interval, the tempo step at the next bar, and the stop at the maximum.

#include "async/unawaited.h"
#include "core/errors.h"
#include "features/live/live_controller_log.h"
#include "features/live/live_messages.h"
#include "features/live/live_screen_controller.h"

#include <algorithm>

namespace zentrik {

using namespace std::chrono_literals;
using zt::async::unawaited;

namespace {

constexpr std::int64_t minimumBpm = 20;
constexpr std::int64_t maximumBpm = 320;

// Truncates toward zero, so a duration under one millisecond counts as 0 and fails the checks for
// at least 1.
std::int64_t wholeMilliseconds(std::chrono::microseconds duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

}  // namespace

void LiveScreenController::_checkIntervalSettings() const {
    const auto settings = _services.metronome.effectiveIntervalSettings();
    // An interval of 0:00 can be set in the editor but cannot be counted.
    if (settings && wholeMilliseconds(settings->interval()) < 1)
        throw InvalidArgumentError(
            ErrorValue::verbatim(std::to_string(wholeMilliseconds(settings->interval()))), "interval",
            "must be greater than zero");
}

// Stopping first clears the step flags of an earlier run, and leaves the timer off when no
// interval settings are in effect.
void LiveScreenController::_startIntervalTimerIfNeeded() {
    _stopIntervalTimer();
    if (!_services.metronome.effectiveIntervalSettings()) return;
    _stopwatchStart = _services.clock.now();
    _intervalsPassed = 0;
    // The timer only triggers updates. Elapsed time is always read from the clock against
    // _stopwatchStart, so late ticks do not add up to an error.
    _intervalTimer->start(1s, [this] { _updateIntervalCountdown(); });
}

void LiveScreenController::_stopIntervalTimer() {
    _intervalTimer->stop();
    _stopwatchStart.reset();
    _intervalsPassed = 0;
    _pendingIntervalStep = false;
    _intervalStepArmed = false;
}

// Dereferences _stopwatchStart without a check, so callers must first make sure that it is set.
std::chrono::microseconds LiveScreenController::_stopwatchElapsed() const {
    return _services.clock.now() - *_stopwatchStart;
}

void LiveScreenController::_updateIntervalCountdown() {
    const auto settings = _services.metronome.metronomeState().intervalSettings();
    if (!settings || !_stopwatchStart) return;
    const auto elapsed = _stopwatchElapsed();
    const auto intervalMs = wholeMilliseconds(settings->interval());
    if (intervalMs < 1) return;  // changed to 0:00 while playing: nothing more to count
    // Whole intervals since the start: 61 s at an interval of 30 s gives 2.
    const auto intervals = wholeMilliseconds(elapsed) / intervalMs;
    if (intervals > _intervalsPassed) {
        // Assigned rather than incremented, so an update that comes late and finds two intervals
        // ended plays one signal, not two.
        _intervalsPassed = intervals;
        _pendingIntervalStep = true;
        const AudioCue signal({.type = AudioCueType::intervalSignal, .volumePercent = 100});
        unawaited(_services.engine.playCue(scaledAudioCue(signal, _services.mixer.cueVolumeFactor())));
        _armIntervalStep();
    }
    // At the maximum the pending flag is set even when no interval has just ended, so that
    // _applyPendingIntervalStep can stop playback.
    if (settings->maxDuration() && elapsed >= *settings->maxDuration()) _pendingIntervalStep = true;
    const auto intervalLeft = _intervalRemainingSeconds(settings);
    const auto maxLeft = _maxDurationRemainingSeconds(settings);
    _update({.intervalRemainingSeconds = intervalLeft,
             .maxDurationRemainingSeconds = maxLeft,
             .clearIntervalRemainingSeconds = !intervalLeft,
             .clearMaxDurationRemainingSeconds = !maxLeft});
}

std::optional<std::int64_t> LiveScreenController::_intervalRemainingSeconds(
    const std::optional<IntervalSettings> &settings) const {
    if (!settings || !_stopwatchStart) return std::nullopt;
    const auto intervalMs = wholeMilliseconds(settings->interval());
    if (intervalMs < 1) return std::nullopt;
    // The remainder runs from a whole interval, right at a boundary, down to 1 ms. With 30 s
    // intervals and 61 s elapsed, 30000 - 1000 leaves 29 s; during the last second the result is
    // 0.
    const auto leftMs = intervalMs - wholeMilliseconds(_stopwatchElapsed()) % intervalMs;
    return leftMs / 1000;
}

std::optional<std::int64_t> LiveScreenController::_maxDurationRemainingSeconds(
    const std::optional<IntervalSettings> &settings) const {
    if (!settings || !settings->maxDuration() || !_stopwatchStart) return std::nullopt;
    const auto left = *settings->maxDuration() - _stopwatchElapsed();
    // Once the maximum has passed the difference is negative, and the result stays at 0.
    return std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(left).count());
}

// Hands the new tempo to the transport as soon as an interval ends, ahead of the bar where it is
// heard. _applyPendingIntervalStep does not change the tempo itself.
void LiveScreenController::_armIntervalStep() {
    const auto metronome = _services.metronome.metronomeState();
    const auto &settings = metronome.intervalSettings();
    // Several intervals ended within one bar give one step; the step's bar
    // comes at the maximum only to stop.
    if (_intervalStepArmed || !settings || !settings->bpmStepEnabled() || !_stopwatchStart) return;
    if (settings->maxDuration() && _stopwatchElapsed() >= *settings->maxDuration()) return;
    // The clamp shortens a step that would leave the range: 318 + 5 becomes 320.
    const auto bpm = std::clamp(_state.bpm() + settings->bpmStep(), minimumBpm, maximumBpm);
    try {
        // The next downbeat that the click has not yet placed becomes bar 1 at
        // the new tempo; its tick shows the step.
        _services.transport.continueWith({bpm, _state.beatsPerBar(), _state.beatUnit(),
                                          metronome.subdivision(), metronome.accentPattern()});
    } catch (...) {
        // Playback ends here instead of going on at the old tempo. The return leaves
        // _intervalStepArmed unset, as the transport did not accept the step.
        liveControllerLogger().severe("Failed to start live playback.", errorText(std::current_exception()));
        _stop();
        _update({.errorMessage = "Audio unavailable. Please check your device audio settings."});
        return;
    }
    _intervalStepArmed = true;
}

// Clears the flag and stops only if the maximum has been reached. The time is compared again here
// because the flag is also set by an ordinary interval end.
void LiveScreenController::_applyPendingIntervalStep() {
    _pendingIntervalStep = false;
    const auto settings = _services.metronome.metronomeState().intervalSettings();
    if (settings && _stopwatchStart && settings->maxDuration() &&
        _stopwatchElapsed() >= *settings->maxDuration())
        _stop();
}

}  // namespace zentrik
