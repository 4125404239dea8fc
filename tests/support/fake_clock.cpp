/*
 * Runs timers on a time that moves only when advance() is called. A started timer enters itself in
 * the clock's schedule under its due time, and advance() takes entries out in order and fires
 * them.
 */
#include "support/fake_clock.h"

#include <optional>

namespace zentrik::testing {

class FakeTimer final : public zt::async::Timer {
public:
    FakeTimer(FakeClock &clock, bool periodic) : _clock(clock), _periodic(periodic) {}
    // The schedule holds plain pointers, so a timer must leave it before it dies. The clock must
    // outlive its timers.
    ~FakeTimer() override { stop(); }

    void start(Duration interval, std::function<void()> onTimeout) override {
        stop();
        _interval = interval;
        _onTimeout = std::move(onTimeout);
        _key = _clock.schedule(_clock.now() + interval, this);
    }
    void stop() override {
        if (_key) _clock.unschedule(*_key);
        _key.reset();
    }
    bool isActive() const override { return _key.has_value(); }

    void fire() {
        _key.reset();
        // Rearmed before the callback, so a stop() or start() made inside it has the last word.
        // The minimum of one tick keeps a zero interval from looping forever in advance().
        if (_periodic) _key = _clock.schedule(_clock.now() + std::max(_interval, Duration(1)), this);
        // A copy, because the callback may restart or destroy this timer and with it the stored
        // function.
        const auto callback = _onTimeout;
        callback();
    }

private:
    FakeClock &_clock;
    bool _periodic;
    Duration _interval{0};
    std::function<void()> _onTimeout;
    std::optional<FakeClock::Key> _key;
};

// Time steps to each due moment, so callbacks see it in now(). From 0, advance(10) fires a
// periodic timer of 4 at 4 and 8, then ends at 10.
void FakeClock::advance(Duration duration) {
    const Duration target = _now + duration;
    while (!_schedule.empty() && _schedule.begin()->first.due <= target) {
        const auto [key, timer] = *_schedule.begin();
        _schedule.erase(_schedule.begin());
        // An entry already overdue fires without turning time back.
        _now = std::max(_now, key.due);
        timer->fire();
    }
    _now = target;
}

std::unique_ptr<zt::async::Timer> FakeClock::createOneShot() {
    return std::make_unique<FakeTimer>(*this, false);
}

std::unique_ptr<zt::async::Timer> FakeClock::createPeriodic() {
    return std::make_unique<FakeTimer>(*this, true);
}

FakeClock::Key FakeClock::schedule(Duration due, FakeTimer *timer) {
    // The sequence number tells timers due at the same moment apart.
    const Key key{due, _nextSequence++};
    _schedule.emplace(key, timer);
    return key;
}

void FakeClock::unschedule(const Key &key) {
    _schedule.erase(key);
}

}  // namespace zentrik::testing
