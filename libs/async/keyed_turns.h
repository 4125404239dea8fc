#pragma once

#include <coroutine>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace zt::async {

// Lets asynchronous operations that share a key run one at a time, in the
// order they asked, while operations of other keys run freely: each awaits
// its turn and holds it until its Turn is destroyed. One thread; the object
// must outlive every turn and every waiting operation.
//
//     auto entry = turns.enter(key);   // name the awaited object (GCC 12)
//     const auto turn = co_await entry;
class KeyedTurns {
public:
    // Held by the operation whose turn it is; destruction hands the turn to
    // the next waiting operation of the key, which resumes inside it.
    class [[nodiscard]] Turn {
    public:
        Turn(KeyedTurns &owner, std::string key) : _owner(&owner), _key(std::move(key)) {}
        Turn(Turn &&other) noexcept
            : _owner(std::exchange(other._owner, nullptr)), _key(std::move(other._key)) {}
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        Turn &operator=(Turn &&) = delete;
        ~Turn() {
            if (_owner) _owner->leave(_key);
        }

    private:
        KeyedTurns *_owner;
        std::string _key;
    };

    class Entry {
    public:
        Entry(KeyedTurns &owner, std::string key) : _owner(owner), _key(std::move(key)) {}
        bool await_ready() { return _owner.tryTake(_key); }
        void await_suspend(std::coroutine_handle<> handle) { _owner._lanes[_key].waiting.push_back(handle); }
        Turn await_resume() { return Turn(_owner, _key); }

    private:
        KeyedTurns &_owner;
        std::string _key;
    };

    Entry enter(std::string key) { return Entry(*this, std::move(key)); }

    // Whether an operation of the key holds its turn.
    bool busy(const std::string &key) const { return _lanes.contains(key); }

private:
    struct Lane {
        std::deque<std::coroutine_handle<>> waiting;
    };

    bool tryTake(const std::string &key);
    void leave(const std::string &key);

    // A key has a lane exactly while one of its operations holds the turn.
    std::map<std::string, Lane, std::less<>> _lanes;
};

}  // namespace zt::async
