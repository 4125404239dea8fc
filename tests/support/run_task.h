#pragma once

#include <QCoro/QCoroTask>

#include <utility>

namespace zentrik::testing {

// Runs the task to completion in a local event loop and returns its value (or
// rethrows its failure).
template <typename T>
T runTask(QCoro::Task<T> &&task) {
    return QCoro::waitFor(std::move(task));
}

}  // namespace zentrik::testing
