#pragma once

#include "async/zone.h"

#include <QCoro/QCoroTask>

#include <utility>

namespace zt::async {

namespace detail {
template <typename T>
QCoro::Task<void> reportFailure(QCoro::Task<T> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        reportUnhandledError(std::current_exception());
    }
}
}  // namespace detail

// Lets a task run on without waiting for it; a failure is reported to the zone
// instead of being lost with the task.
template <typename T>
void unawaited(QCoro::Task<T> &&task) {
    detail::reportFailure(std::move(task));
}

}  // namespace zt::async
