/*
 * Reads std::chrono::steady_clock in whole microseconds and hands out one shared instance, created
 * on first use.
 */
#include "async/clock.h"

namespace zt::async {

Clock::Duration SteadyClock::now() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

const SteadyClock &steadyClock() {
    static const auto *const clock = new SteadyClock();
    return *clock;
}

}  // namespace zt::async
