#pragma once

#include <functional>
#include <utility>

namespace zt::async {

// Ends a listening (to a watch, a holder, a stream) when destroyed or
// cancelled. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    Subscription(Subscription &&other) noexcept : _cancel(std::exchange(other._cancel, {})) {}
    Subscription &operator=(Subscription &&other) noexcept {
        if (this != &other) {
            cancel();
            _cancel = std::exchange(other._cancel, {});
        }
        return *this;
    }
    ~Subscription() { cancel(); }

    void cancel() noexcept {
        if (auto cancelNow = std::exchange(_cancel, {})) cancelNow();
    }
    bool isActive() const noexcept { return static_cast<bool>(_cancel); }

private:
    std::function<void()> _cancel;
};

}  // namespace zt::async
