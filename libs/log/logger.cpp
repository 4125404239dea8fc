/*
 * Filters records by one process-wide level and hands those that pass to the listeners on the
 * calling thread. The shared state sits in one registry: an atomic level that is checked without a
 * lock, a mutex for the listener list, and a second mutex held while the callbacks run. log()
 * copies the list under the first mutex and releases it before delivery, so a listener may add or
 * remove listeners without deadlock.
 */
#include "log/logger.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace zt::log {
namespace {

struct Registry {
    std::atomic<int> rootLevelValue{levels::Info.value};
    std::mutex mutex;
    ListenerId nextId = 1;
    std::vector<std::pair<ListenerId, Listener>> listeners;
    // Serialises delivery so that listeners see records one at a time;
    // recursive so that a listener may log. recursive
    // so that a listener may itself log.
    std::recursive_mutex deliveryMutex;
};

// Never destroyed: worker threads may still log while static destructors run.
Registry &registry() {
    static auto *instance = new Registry;
    return *instance;
}

constexpr Level knownLevels[] = {levels::All,  levels::Finest,  levels::Finer,  levels::Fine,  levels::Config,
                                 levels::Info, levels::Warning, levels::Severe, levels::Shout, levels::Off};

}  // namespace

void setRootLevel(Level level) {
    registry().rootLevelValue.store(level.value);
}

// Only the number is stored, so the name is looked up again; a custom level of 850 comes back as
// "LEVEL" with value 850.
Level rootLevel() {
    const int value = registry().rootLevelValue.load();
    for (const Level level : knownLevels) {
        if (level.value == value) return level;
    }
    return Level{"LEVEL", value};
}

ListenerId addListener(Listener listener) {
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    const ListenerId id = r.nextId++;
    r.listeners.emplace_back(id, std::move(listener));
    return id;
}

// A log() call that has already copied the list still calls the listener after this returns, so
// whatever the listener refers to must outlive such calls. An unknown id removes nothing.
void removeListener(ListenerId id) {
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.listeners, [id](const auto &entry) { return entry.first == id; });
}

std::string formatConsoleLine(const LogRecord &record) {
    std::string line;
    line.reserve(record.message.size() + record.loggerName.size() + 16);
    line += record.level.name;
    line += " [";
    line += record.loggerName;
    line += "] ";
    line += record.message;
    if (record.error) {
        line += "\n  Error: ";
        line += *record.error;
    }
    return line;
}

// Off serves as a threshold and not as a severity: a record logged at Off is refused even though
// 2000 passes the comparison.
bool Logger::isLoggable(Level level) const {
    return level.value >= registry().rootLevelValue.load() && level != levels::Off;
}

void Logger::log(Level level, std::string message, std::optional<std::string> error,
                 std::optional<std::string> stackTrace) const {
    if (!isLoggable(level)) return;
    const LogRecord record{level,
                           std::move(message),
                           _name,
                           std::chrono::system_clock::now(),
                           std::move(error),
                           std::move(stackTrace)};
    auto &r = registry();
    std::vector<std::pair<ListenerId, Listener>> listeners;
    {
        std::lock_guard lock(r.mutex);
        listeners = r.listeners;
    }
    // The record's time was taken before this wait, so with several threads listeners may receive
    // records slightly out of time order.
    std::lock_guard delivery(r.deliveryMutex);
    for (const auto &entry : listeners) entry.second(record);
}

}  // namespace zt::log
