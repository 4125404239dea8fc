/*
 * Adds up running time across stops, keeping finished spans apart from the one in progress.
 */
#include "core/metronome/metronome_run_clock.h"

namespace zentrik {

void StopwatchMetronomeRunClock::start() {
    if (!_startedAt) _startedAt = _clock.now();
}

void StopwatchMetronomeRunClock::stop() {
    if (!_startedAt) return;
    _accumulated += _clock.now() - *_startedAt;
    _startedAt.reset();
}

void StopwatchMetronomeRunClock::reset() {
    _accumulated = std::chrono::microseconds(0);
    // A running watch keeps running and counts from now; a stopped one stays stopped at zero.
    if (_startedAt) _startedAt = _clock.now();
}

std::chrono::microseconds StopwatchMetronomeRunClock::elapsed() const {
    return _accumulated + (_startedAt ? _clock.now() - *_startedAt : std::chrono::microseconds(0));
}

}  // namespace zentrik
