#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>

namespace zentrik {

// Hands values from callbacks (a producer that cannot yield) to one coroutine
// that awaits them, in order, then the producer's end or failure. UI thread.
class ProgressRelay {
public:
    // Ignored once closed.
    void push(double value);
    // No values follow; `error`, when given, is thrown to the consumer after
    // the values already pushed.
    void close(std::exception_ptr error = nullptr);

    // Awaitable: the next value, or none once closed with every value taken.
    // Only one coroutine may wait at a time.
    auto next() {
        struct Awaiter {
            ProgressRelay &relay;
            bool await_ready() const { return !relay._values.empty() || relay._closed; }
            void await_suspend(std::coroutine_handle<> waiter) { relay._waiter = waiter; }
            std::optional<double> await_resume() { return relay._take(); }
        };
        return Awaiter{*this};
    }

private:
    std::optional<double> _take();
    void _wake();

    std::deque<double> _values;
    bool _closed = false;
    std::exception_ptr _error;
    std::coroutine_handle<> _waiter;
};

// Awaits `run`, then closes `relay` with the run's failure, if any: the
// consumer of the relay learns how the producer ended.
QCoro::Task<void> closeWhenDone(QCoro::Task<void> run, std::shared_ptr<ProgressRelay> relay);

}  // namespace zentrik
