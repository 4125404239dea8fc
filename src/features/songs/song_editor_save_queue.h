#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace zentrik {

// Runs the song editors' save chains one at a time, so that what is stored
// is the latest state and never the one whose database job happened to finish
// last. A chain submitted for a song while an earlier one for that song still
// waits replaces it (the newer state wins). Lives as long as the process.
//
// It also knows the open editors, so that the pending edits of all of them
// are saved at once: before the live view opens and when the user leaves the
// section (flushOpenEditors), and at shutdown. The quit handler awaits
// flushForShutdown() before the database closes. It makes every open editor
// leave now (which saves its pending edit), waits for every chain, and refuses
// chains from then on, so that no save runs against a stopped database
// worker.
class SongEditorSaveQueue final : public QObject {
    Q_OBJECT
public:
    using Chain = std::function<QCoro::Task<void>()>;

    // Chains catch their own failures; one that throws is reported to the zone.
    void submit(const std::string &songId, Chain chain);
    bool isIdle() const { return !_running; }
    // Completes once no chain runs or waits.
    QCoro::Task<void> whenIdle();

    // What an open editor does when asked: save a pending edit now (when its
    // form is valid), or leave (saving a pending edit under the looser checks).
    struct OpenEditor {
        std::function<void()> saveNow;
        std::function<void()> leaveNow;
    };
    // An open editor registers itself; the id unregisters it.
    std::uint64_t registerEditor(OpenEditor editor);
    void unregisterEditor(std::uint64_t id) { _editors.erase(id); }
    // Every open editor saves its pending edit now; completes when no chain
    // runs or waits.
    QCoro::Task<void> flushOpenEditors();
    QCoro::Task<void> flushForShutdown();
    bool isClosed() const { return _closed; }

signals:
    void idle();

private:
    QCoro::Task<void> drain();

    std::deque<std::pair<std::string, Chain>> _waiting;
    bool _running = false;
    bool _closed = false;
    std::map<std::uint64_t, OpenEditor> _editors;
    std::uint64_t _nextEditorId = 1;
};

}  // namespace zentrik
