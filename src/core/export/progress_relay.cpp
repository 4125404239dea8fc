/*
 * Queues a producer's values and its end, and resumes the waiting consumer from inside push or
 * close, on the producer's call stack.
 */
#include "core/export/progress_relay.h"

#include <utility>

namespace zentrik {

void ProgressRelay::push(double value) {
    if (_closed) return;
    _values.push_back(value);
    _wake();
}

void ProgressRelay::close(std::exception_ptr error) {
    if (_closed) return;
    _closed = true;
    _error = std::move(error);
    _wake();
}

std::optional<double> ProgressRelay::_take() {
    if (!_values.empty()) {
        const double value = _values.front();
        _values.pop_front();
        return value;
    }
    if (_error) std::rethrow_exception(std::exchange(_error, nullptr));
    return std::nullopt;
}

void ProgressRelay::_wake() {
    // Cleared before resuming, because the consumer may wait again during resume() and store a new
    // handle, which clearing afterwards would lose.
    if (const auto waiter = std::exchange(_waiter, nullptr)) waiter.resume();
}

QCoro::Task<void> closeWhenDone(QCoro::Task<void> run, std::shared_ptr<ProgressRelay> relay) {
    std::exception_ptr failure;
    try {
        co_await std::move(run);
    } catch (...) {
        failure = std::current_exception();
    }
    relay->close(failure);
}

}  // namespace zentrik
