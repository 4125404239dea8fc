/*
 * Runs callbacks from QTimer on the Qt event loop and builds a coroutine delay on top. A timer
 * stores its callback at every start and runs a copy on timeout, inside guarded. delay() keeps its
 * one-shot timer in the coroutine frame, and that timer's callback resumes the same coroutine.
 */
#include "async/timer.h"

#include "async/guarded.h"

#include <QTimer>

#include <coroutine>

namespace zt::async {
namespace {

class QtTimer final : public Timer {
public:
    explicit QtTimer(bool singleShot) {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setSingleShot(singleShot);
        QObject::connect(&_timer, &QTimer::timeout, &_timer, guarded([this] {
            // Copy: the callback may restart this timer with another one.
            const auto callback = _onTimeout;
            if (callback) callback();
        }));
    }

    void start(Duration interval, std::function<void()> onTimeout) override {
        _onTimeout = std::move(onTimeout);
        // Rounded up so that a wait isn't cut short: 1,500 us becomes 2 ms, and 1 us becomes 1 ms
        // rather than 0.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(interval);
        _timer.start(std::chrono::milliseconds(std::max<std::chrono::milliseconds::rep>(0, ms.count())));
    }
    void stop() override { _timer.stop(); }
    bool isActive() const override { return _timer.isActive(); }

private:
    QTimer _timer;
    std::function<void()> _onTimeout;
};

// Resumes the awaiting coroutine from the timer's callback.
struct TimerAwaiter {
    Timer &timer;
    Timer::Duration duration;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        // Resuming can finish delay() and destroy the timer while this lambda still runs; the copy
        // made on timeout keeps the lambda alive.
        timer.start(duration, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace

std::unique_ptr<Timer> QtTimerFactory::createOneShot() {
    return std::make_unique<QtTimer>(true);
}
std::unique_ptr<Timer> QtTimerFactory::createPeriodic() {
    return std::make_unique<QtTimer>(false);
}

QCoro::Task<void> delay(TimerFactory &timers, Timer::Duration duration) {
    const auto timer = timers.createOneShot();
    co_await TimerAwaiter{*timer, duration};
}

}  // namespace zt::async
