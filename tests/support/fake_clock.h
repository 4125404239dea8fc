#pragma once

#include "async/clock.h"
#include "async/timer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace zentrik::testing {

// Fake monotonic time with timers on it. Time moves only through advance(),
// which fires every timer that falls due on the way, in due order (ties in the
// order they were started), with now() at each timer's due time.
class FakeClock final : public zt::async::Clock, public zt::async::TimerFactory {
public:
    using Duration = zt::async::Clock::Duration;

    Duration now() const override { return _now; }
    void advance(Duration duration);
    // Number of timers currently running.
    std::size_t activeTimerCount() const { return _schedule.size(); }

    std::unique_ptr<zt::async::Timer> createOneShot() override;
    std::unique_ptr<zt::async::Timer> createPeriodic() override;

private:
    friend class FakeTimer;
    struct Key {
        Duration due;
        std::uint64_t sequence;
        auto operator<=>(const Key &) const = default;
    };
    Key schedule(Duration due, class FakeTimer *timer);
    void unschedule(const Key &key);

    Duration _now{0};
    std::uint64_t _nextSequence = 0;
    std::map<Key, class FakeTimer *> _schedule;
};

}  // namespace zentrik::testing
