#pragma once

// Blocking work (decoding, mixing, file writing) moved off the UI thread.

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace zt::async {

// Runs `work` on Qt's thread pool and resumes on the calling (UI) thread once
// it is done; its failure is rethrown as it was thrown (QtConcurrent would
// wrap it in a type of its own). Create the task in a statement of its own and
// then await it: GCC 12 destroys a lambda that is a temporary of a co_await
// expression twice.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> runInBackground(Work work) {
    using Result = std::invoke_result_t<Work>;
    struct Outcome {
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
        std::exception_ptr error;
    };
    // A shared pointer, so that handing the result over copies no samples. The
    // future is a named local, since GCC 12 destroys some temporaries of a
    // co_await expression twice.
    QFuture<std::shared_ptr<Outcome>> future = QtConcurrent::run([work = std::move(work)]() mutable {
        auto outcome = std::make_shared<Outcome>();
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
            } else {
                outcome->value.emplace(work());
            }
        } catch (...) {
            outcome->error = std::current_exception();
        }
        return outcome;
    });
    const std::shared_ptr<Outcome> outcome = co_await future;
    if (outcome->error) std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<Result>) co_return std::move(*outcome->value);
}

}  // namespace zt::async
