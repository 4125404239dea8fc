#pragma once

#include <chrono>

namespace zt::async {

// A monotonic clock, injected so that tests run on fake time.
class Clock {
public:
    using Duration = std::chrono::microseconds;
    virtual ~Clock() = default;
    // Time since an arbitrary fixed origin; never goes backwards.
    virtual Duration now() const = 0;
};

// std::chrono::steady_clock.
class SteadyClock final : public Clock {
public:
    Duration now() const override;
};

// The process's steady clock, for owners that are not handed one. Never destroyed,
// so that worker threads may read it while static destructors run.
const SteadyClock &steadyClock();

}  // namespace zt::async
