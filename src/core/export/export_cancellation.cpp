/*
 * Keeps a flag and a map of callbacks in one state that copies of a cancellation share. onCancel()
 * stores a callback under a new id and returns a Registration that erases it when destroyed, while
 * cancel() sets the flag and runs what is stored. Registrations hold the state weakly, so one may
 * outlive the cancellation and then has nothing to erase.
 */
#include "core/export/export_cancellation.h"

#include <utility>

namespace zentrik {

struct ExportCancellation::Registration::State {
    std::atomic<bool> cancelled{false};
    // Ids only grow, so the map's key order is the order of registration.
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::function<void()>> callbacks;
};

ExportCancellation::Registration::Registration(Registration &&other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}

ExportCancellation::Registration &ExportCancellation::Registration::operator=(Registration &&other) noexcept {
    if (this != &other) {
        _release();
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

ExportCancellation::Registration::~Registration() {
    _release();
}

void ExportCancellation::Registration::_release() noexcept {
    if (const auto state = _state.lock()) state->callbacks.erase(_id);
    _state.reset();
}

ExportCancellation::ExportCancellation() : _state(std::make_shared<Registration::State>()) {}

void ExportCancellation::cancel() const {
    // The exchange lets only the first call through, even when a callback calls cancel() again.
    if (_state->cancelled.exchange(true)) return;
    // Taken out first: a callback may end registrations, its own included.
    auto callbacks = std::exchange(_state->callbacks, {});
    for (auto &[id, callback] : callbacks) callback();
}

bool ExportCancellation::isCancelled() const {
    return _state->cancelled.load();
}

ExportCancellation::Registration ExportCancellation::onCancel(std::function<void()> callback) const {
    if (isCancelled()) {
        callback();
        return {};
    }
    const std::uint64_t id = _state->nextId++;
    _state->callbacks.emplace(id, std::move(callback));
    return {_state, id};
}

}  // namespace zentrik
