#include "async/keyed_turns.h"

namespace zt::async {

bool KeyedTurns::tryTake(const std::string &key) {
    // The first operation of a key creates its lane and goes on at once.
    return _lanes.try_emplace(key).second;
}

void KeyedTurns::leave(const std::string &key) {
    const auto lane = _lanes.find(key);
    if (lane == _lanes.end()) return;
    if (lane->second.waiting.empty()) {
        _lanes.erase(lane);
        return;
    }
    // The lane stays: the turn passes straight to the oldest waiting operation.
    const auto next = lane->second.waiting.front();
    lane->second.waiting.pop_front();
    next.resume();
}

}  // namespace zt::async
