#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace zentrik::testing {

// An operation that a test finishes by hand: a fake awaits wait(), the test
// calls succeed() or fail(), and the waiting coroutine resumes right there.
class ManualCompletion {
public:
    // Holds only a pointer: GCC 12 may copy an awaiter into the coroutine frame.
    struct Awaiter {
        ManualCompletion *completion;
        bool await_ready() const noexcept { return completion->_done; }
        void await_suspend(std::coroutine_handle<> waiter) const noexcept { completion->_waiter = waiter; }
        void await_resume() const {
            if (completion->_error) std::rethrow_exception(completion->_error);
        }
    };

    bool isPending() const { return !_done; }
    void succeed() { finish(nullptr); }
    void fail(std::exception_ptr error) { finish(std::move(error)); }
    Awaiter wait() { return Awaiter{this}; }

private:
    void finish(std::exception_ptr error) {
        _done = true;
        _error = std::move(error);
        if (_waiter) std::exchange(_waiter, {}).resume();
    }

    bool _done = false;
    std::exception_ptr _error;
    std::coroutine_handle<> _waiter;
};

}  // namespace zentrik::testing
