/*
 * Holds at most one waiting save per song and runs the saves one after another through a single
 * drain coroutine. Submitting starts that coroutine when none is active, and its idle signal
 * releases whoever awaits whenIdle. Both flushes have the open editors act first, then wait for
 * the queue to empty.
 */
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
        // The replacement keeps the old chain's place in line. A running chain has already left
        // the deque, so a newer one for its song is appended instead.
        waiting->second = std::move(chain);
    } else {
        _waiting.emplace_back(songId, std::move(chain));
    }
    if (_running) return;
    // Set before drain starts: a QCoro task runs at once up to its first suspension, and a chain
    // may submit again.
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

std::uint64_t SongEditorSaveQueue::registerEditor(OpenEditor editor) {
    const std::uint64_t id = _nextEditorId++;
    _editors.emplace(id, std::move(editor));
    return id;
}

// Copied first: an editor may unregister while it is asked.
QCoro::Task<void> SongEditorSaveQueue::flushOpenEditors() {
    std::vector<std::function<void()>> saves;
    for (const auto &[id, editor] : _editors) saves.push_back(editor.saveNow);
    for (const auto &saveNow : saves) saveNow();
    co_await whenIdle();
}

QCoro::Task<void> SongEditorSaveQueue::flushForShutdown() {
    std::vector<std::function<void()>> leaves;
    for (const auto &[id, editor] : _editors) leaves.push_back(editor.leaveNow);
    for (const auto &leaveNow : leaves) leaveNow();
    // Set only after the editors have left, since submit drops chains from here on and their last
    // saves would be lost.
    _closed = true;
    co_await whenIdle();
}

}  // namespace zentrik
