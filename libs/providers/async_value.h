#pragma once

#include "providers/state_holder.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace zt::providers {

// The state of a value that arrives later: loading, its data, or the error
// that came instead. Immutable.
template <typename T>
class AsyncValue {
public:
    static AsyncValue loading() { return AsyncValue(Loading{}); }
    static AsyncValue data(T value) { return AsyncValue(std::move(value)); }
    static AsyncValue error(std::exception_ptr error) { return AsyncValue(std::move(error)); }

    bool isLoading() const { return std::holds_alternative<Loading>(_state); }
    bool hasData() const { return std::holds_alternative<T>(_state); }
    bool hasError() const { return std::holds_alternative<std::exception_ptr>(_state); }
    // Only when hasData().
    const T &data() const { return std::get<T>(_state); }
    // Only when hasError().
    const std::exception_ptr &error() const { return std::get<std::exception_ptr>(_state); }

private:
    struct Loading {};
    explicit AsyncValue(std::variant<Loading, T, std::exception_ptr> state) : _state(std::move(state)) {}

    std::variant<Loading, T, std::exception_ptr> _state;
};

// A stream followed as an AsyncValue: loading until its first event, then its
// latest value or error. The source starts at construction and stops when
// this object is destroyed; build it in place (make_shared), as the source's
// callbacks point at it.
template <typename T>
class StreamValue {
public:
    using DataSink = std::function<void(const T &)>;
    using ErrorSink = std::function<void(const std::exception_ptr &)>;
    // Starts listening to the source and answers what keeps it listening.
    using Source = std::function<std::shared_ptr<void>(DataSink, ErrorSink)>;

    explicit StreamValue(const Source &source) {
        _source =
            source([this](const T &value) { _state.set(AsyncValue<T>::data(value)); },
                   [this](const std::exception_ptr &error) { _state.set(AsyncValue<T>::error(error)); });
    }
    StreamValue(const StreamValue &) = delete;
    StreamValue &operator=(const StreamValue &) = delete;

    const AsyncValue<T> &value() const { return _state.value(); }
    [[nodiscard]] Subscription listen(typename StateHolder<AsyncValue<T>>::Listener listener) {
        return _state.listen(std::move(listener));
    }

private:
    StateHolder<AsyncValue<T>> _state{AsyncValue<T>::loading()};
    std::shared_ptr<void> _source;  // declared last: stops before the state goes
};

}  // namespace zt::providers
