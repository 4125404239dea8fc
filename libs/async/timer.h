#pragma once

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace zt::async {

// A one-shot or periodic timer on the UI event loop. Destroying a timer stops it.
class Timer {
public:
    using Duration = std::chrono::microseconds;
    virtual ~Timer() = default;
    // (Re)starts the timer; a running timer is restarted with the new interval.
    virtual void start(Duration interval, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Creates timers, injected so that tests run on fake time.
class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<Timer> createOneShot() = 0;
    virtual std::unique_ptr<Timer> createPeriodic() = 0;
};

// QTimer with Qt::PreciseTimer; callbacks run guarded on the thread that owns the timer.
class QtTimerFactory final : public TimerFactory {
public:
    std::unique_ptr<Timer> createOneShot() override;
    std::unique_ptr<Timer> createPeriodic() override;
};

// Completes after the delay, measured by a timer of the factory.
QCoro::Task<void> delay(TimerFactory &timers, Timer::Duration duration);

}  // namespace zt::async
