#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <string>

namespace zentrik::testing {

// How one operation of a fake answers: at once (the default), with a failure,
// or only once the test lets each held call go. A fake co_awaits enter() at
// the start of each call; a failure is thrown from there.
class OperationGate {
public:
    // Later calls wait until release() or fail() lets them go, oldest first.
    void hold() {
        _holding = true;
        _failure = nullptr;
    }
    // Later calls run at once again; calls already held stay held.
    void proceed() {
        _holding = false;
        _failure = nullptr;
    }
    // Every later call fails with the error until proceed() or hold().
    void failWith(std::exception_ptr error);
    template <typename E>
    requires std::derived_from<E, std::exception>
    void failWith(E error) { failWith(std::make_exception_ptr(std::move(error))); }

    std::size_t heldCount() const { return _held.size(); }
    // Lets the oldest held call go on; it resumes inside this call.
    void release();
    // Lets the most recent held call go on first, for completions out of order.
    void releaseNewest();
    // The oldest held call fails with the error.
    void fail(std::exception_ptr error);
    template <typename E>
    requires std::derived_from<E, std::exception>
    void fail(E error) { fail(std::make_exception_ptr(std::move(error))); }

    // Trivially destructible, as GCC 12 may destroy an awaited temporary
    // twice: the outcome waits in the gate under the entry's ticket.
    class Entry {
    public:
        Entry(OperationGate &gate, std::uint64_t ticket) : _gate(gate), _ticket(ticket) {}
        bool await_ready();
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const;

    private:
        OperationGate &_gate;
        std::uint64_t _ticket;
    };
    Entry enter() { return Entry(*this, _nextTicket++); }

private:
    struct Held {
        std::coroutine_handle<> handle;
        std::uint64_t ticket;
    };
    void resume(std::deque<Held>::iterator position, std::exception_ptr error);
    void resumeOldest(std::exception_ptr error);

    bool _holding = false;
    std::exception_ptr _failure;
    std::deque<Held> _held;
    std::map<std::uint64_t, std::exception_ptr> _outcomes;
    std::uint64_t _nextTicket = 0;
};

// The gates of a fake's operations, by operation name, made on first use.
class OperationGates {
public:
    OperationGate &gate(const std::string &operation) { return _gates[operation]; }

private:
    std::map<std::string, OperationGate, std::less<>> _gates;
};

}  // namespace zentrik::testing
