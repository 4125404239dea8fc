#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace zentrik::testing {

namespace detail {

template <typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <>
struct TaskOutcome<void> {
    std::exception_ptr error;
};

// QCoro::waitFor never leaves its loop when the awaited task fails: the
// failure is caught here so that the loop always ends.
template <typename T>
QCoro::Task<void> captureOutcome(QCoro::Task<T> task, TaskOutcome<T> &outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            outcome.value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
}

}  // namespace detail

// Runs the task to completion in a local event loop and returns its value (or
// rethrows its failure).
template <typename T>
T runTask(QCoro::Task<T> &&task) {
    detail::TaskOutcome<T> outcome;
    QCoro::waitFor(detail::captureOutcome(std::move(task), outcome));
    if (outcome.error) std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
}

}  // namespace zentrik::testing
