#pragma once

#include "async/subscription.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace zt::providers {

using async::Subscription;

// A value that its holders may replace and its readers follow. Replacing
// notifies unless the new value is the same one: numbers, enumerations and
// other scalars are the same when equal, while every other value set is a new
// one, even when equal (a new record of the same song is a change). Listeners
// run in the order they started listening, on the thread that set the value.
template <typename T>
class StateHolder {
public:
    using Listener = std::function<void(const T &)>;

    explicit StateHolder(T initial) : _value(std::move(initial)) {}
    StateHolder(const StateHolder &) = delete;
    StateHolder &operator=(const StateHolder &) = delete;

    const T &value() const { return _value; }

    void set(T value) {
        if constexpr (std::is_scalar_v<T>) {
            if (value == _value) return;
        }
        _value = std::move(value);
        // A listener may stop listening, or start another, while it runs.
        std::vector<std::uint64_t> ids;
        for (const auto &[id, listener] : *_listeners) ids.push_back(id);
        const auto listeners = _listeners;
        for (const auto id : ids) {
            const auto found = listeners->find(id);
            if (found != listeners->end()) found->second(_value);
        }
    }

    // The listener runs after each change (not for the current value).
    [[nodiscard]] Subscription listen(Listener listener) {
        const auto id = _nextId++;
        _listeners->emplace(id, std::move(listener));
        return Subscription([weak = std::weak_ptr(_listeners), id] {
            if (const auto listeners = weak.lock()) listeners->erase(id);
        });
    }

private:
    T _value;
    std::shared_ptr<std::map<std::uint64_t, Listener>> _listeners =
        std::make_shared<std::map<std::uint64_t, Listener>>();
    std::uint64_t _nextId = 1;
};

}  // namespace zt::providers
