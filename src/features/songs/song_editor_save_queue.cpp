#include "features/songs/song_editor_save_queue.h"

#include "async/unawaited.h"
#include "async/zone.h"

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <vector>

namespace zentrik {

void SongEditorSaveQueue::submit(const std::string &songId, Chain chain) {
    if (_closed) return;
    const auto waiting = std::find_if(_waiting.begin(), _waiting.end(),
                                      [&](const auto &entry) { return entry.first == songId; });
    if (waiting != _waiting.end()) {
        waiting->second = std::move(chain);
    } else {
        _waiting.emplace_back(songId, std::move(chain));
    }
    if (_running) return;
    _running = true;
    zt::async::unawaited(drain());
}

QCoro::Task<void> SongEditorSaveQueue::drain() {
    while (!_waiting.empty()) {
        // Kept in the frame while it runs: the chain's task may refer to it.
        const Chain chain = std::move(_waiting.front().second);
        _waiting.pop_front();
        try {
            co_await chain();
        } catch (...) {
            zt::async::reportUnhandledError(std::current_exception());
        }
    }
    _running = false;
    emit idle();
}

QCoro::Task<void> SongEditorSaveQueue::whenIdle() {
    if (!_running) co_return;
    co_await qCoro(this, &SongEditorSaveQueue::idle);
}

std::uint64_t SongEditorSaveQueue::registerEditor(std::function<void()> leaveNow) {
    const std::uint64_t id = _nextEditorId++;
    _editors.emplace(id, std::move(leaveNow));
    return id;
}

QCoro::Task<void> SongEditorSaveQueue::flushForShutdown() {
    std::vector<std::function<void()>> editors;
    for (auto &[id, leaveNow] : _editors) editors.push_back(leaveNow);
    for (auto &leaveNow : editors) leaveNow();
    _closed = true;
    co_await whenIdle();
}

}  // namespace zentrik
