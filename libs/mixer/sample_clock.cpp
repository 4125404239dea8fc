/*
 * Publishes position, time and horizon as one consistent set through a sequence counter, and turns
 * them into a reading that never decreases. A reader retries when the counter is odd or has
 * changed during its loads.
 */
#include "mixer/sample_clock.h"

#include <algorithm>
#include <cmath>

namespace zt::mixer {

void SampleClock::anchor(double positionMicros, double timeMicros, double horizonMicros) noexcept {
    const auto sequence = _sequence.load(std::memory_order_relaxed);
    _sequence.store(sequence + 1, std::memory_order_relaxed);
    // Keeps the odd sequence ahead of the new values, so a reader that sees any of them also
    // notices the change.
    std::atomic_thread_fence(std::memory_order_release);
    _position.store(positionMicros, std::memory_order_relaxed);
    _time.store(timeMicros, std::memory_order_relaxed);
    _horizon.store(horizonMicros, std::memory_order_relaxed);
    _sequence.store(sequence + 2, std::memory_order_release);
}

async::Clock::Duration SampleClock::now() const {
    double position = 0.0;
    double time = 0.0;
    double horizon = 0.0;
    std::uint64_t before = 0;
    for (;;) {
        before = _sequence.load(std::memory_order_acquire);
        if (before % 2 != 0) continue;
        position = _position.load(std::memory_order_relaxed);
        time = _time.load(std::memory_order_relaxed);
        horizon = _horizon.load(std::memory_order_relaxed);
        // Keeps the value loads before the second sequence load; otherwise a mixed set could pass
        // the check.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (_sequence.load(std::memory_order_relaxed) == before) break;
    }
    std::int64_t reading = 0;
    if (before != 0) {  // anchored at least once
        const double since = static_cast<double>(_steady.now().count()) - time;
        // With position 10000, time 500000 and horizon 20000, steady time 505000 reads 15000, and
        // 530000 reads 30000, not 40000.
        reading = static_cast<std::int64_t>(std::floor(position + std::min(since, horizon)));
    }
    // Hand out the highest of this reading and every earlier one.
    auto latest = _latest.load(std::memory_order_relaxed);
    // A failed exchange reloads latest, so the loop ends once this reading is stored or another
    // thread's is at least as high.
    while (reading > latest && !_latest.compare_exchange_weak(latest, reading, std::memory_order_relaxed)) {
    }
    return Duration(std::max(reading, latest));
}

}  // namespace zt::mixer
