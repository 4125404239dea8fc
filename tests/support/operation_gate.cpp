/*
 * Decides when and how a coroutine that awaits a gate goes on: a call either passes at once with
 * the current failure, if one is set, or is queued until the test resumes it. Either way its
 * outcome is stored under its ticket before the coroutine runs on, and await_resume takes it out
 * and throws it if it holds an error.
 */
#include "support/operation_gate.h"

#include <stdexcept>
#include <utility>

namespace zentrik::testing {

void OperationGate::failWith(std::exception_ptr error) {
    _holding = false;
    _failure = std::move(error);
}

void OperationGate::release() {
    resumeOldest(nullptr);
}

void OperationGate::fail(std::exception_ptr error) {
    resumeOldest(std::move(error));
}

void OperationGate::releaseNewest() {
    if (_held.empty()) throw std::logic_error("OperationGate: no call is held");
    resume(std::prev(_held.end()), nullptr);
}

void OperationGate::resumeOldest(std::exception_ptr error) {
    if (_held.empty()) throw std::logic_error("OperationGate: no call is held");
    resume(_held.begin(), std::move(error));
}

void OperationGate::resume(std::deque<Held>::iterator position, std::exception_ptr error) {
    // Copied and erased before the resume: the coroutine runs inside this call and may enter the
    // gate again, which changes the queue.
    const Held held = *position;
    _held.erase(position);
    _outcomes[held.ticket] = std::move(error);
    held.handle.resume();
}

bool OperationGate::Entry::await_ready() {
    if (_gate._holding) return false;
    _gate._outcomes[_ticket] = _gate._failure;
    return true;
}

void OperationGate::Entry::await_suspend(std::coroutine_handle<> handle) {
    _gate._held.push_back({handle, _ticket});
}

void OperationGate::Entry::await_resume() const {
    const auto found = _gate._outcomes.find(_ticket);
    const std::exception_ptr error = found->second;
    _gate._outcomes.erase(found);
    if (error) std::rethrow_exception(error);
}

}  // namespace zentrik::testing
