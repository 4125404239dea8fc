/*
 * Moves the target on before subtracting the elapsed time, so a late pulse gets zero delay and
 * later ones keep their places.
 */
#include "core/metronome/metronome_drift_compensator.h"

namespace zentrik {

std::chrono::microseconds MetronomeDriftCompensator::nextDelay(std::chrono::microseconds elapsed,
                                                               std::chrono::microseconds interval) {
    _target += interval;
    const auto delay = _target - elapsed;
    return delay.count() <= 0 ? std::chrono::microseconds(0) : delay;
}

}  // namespace zentrik
