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

}  // namespace zt::async
