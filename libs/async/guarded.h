#pragma once

#include "async/zone.h"

#include <type_traits>
#include <utility>

namespace zt::async {

// Wraps a callback handed to Qt (slot, timer, QML invokable, process signal) so
// that no exception crosses the event loop: a throw is reported to the zone and
// the callback returns a default value.
template <typename Fn>
auto guarded(Fn fn) {
    // The result type is spelled out so that callers probing the wrapper with
    // other argument lists (Qt's connect does) see a substitution failure.
    return [fn = std::move(fn)]<typename... Args, typename Result = std::invoke_result_t<Fn &, Args...>>(
               Args && ...args) mutable noexcept->Result {
        try {
            return fn(std::forward<Args>(args)...);
        } catch (...) {
            reportUnhandledError(std::current_exception());
            if constexpr (!std::is_void_v<Result>) return Result{};
        }
    };
}

}  // namespace zt::async
