/*
 * Reruns a query when its tables change and hands each outcome to the listeners. A commit passes
 * through tablesCommitted() to refresh(), which submits the query to the database; its completion
 * calls finished(), which stores the outcome and delivers it. _running and _rerun keep a single
 * run on its way at a time, and _stale remembers that a run is due once someone listens.
 */
#include "sqlite/watch.h"

#include "sqlite/database.h"

#include "async/guarded.h"
#include "async/zone.h"

#include <algorithm>
#include <vector>

namespace zt::sqlite::detail {

std::shared_ptr<WatchCore> WatchCore::create(Database &database, TableSet tables, Query query) {
    std::shared_ptr<WatchCore> core(new WatchCore(database, std::move(tables), std::move(query)));
    // Connected only now, since a weak_ptr needs the shared_ptr that owns the core. A strong
    // pointer in the handler would let the connection keep the core alive, and the destructor that
    // disconnects it would not run.
    core->_commits =
        QObject::connect(&database, &Database::committed,
                         async::guarded([weak = std::weak_ptr<WatchCore>(core)](const TableSet &written) {
                             if (const auto self = weak.lock()) self->tablesCommitted(written);
                         }));
    return core;
}

WatchCore::WatchCore(Database &database, TableSet tables, Query query)
    : _database(&database),
      _tables(std::move(tables)),
      _query(std::make_shared<const Query>(std::move(query))) {}

WatchCore::~WatchCore() {
    QObject::disconnect(_commits);
}

Subscription WatchCore::listen(ValueListener onValue, ErrorListener onError) {
    const std::uint64_t id = _nextListenerId++;
    const Listener &listener =
        _listeners.emplace(id, Listener{std::move(onValue), std::move(onError)}).first->second;
    // Delivers nothing until a first run has finished. If the stored outcome is stale, the
    // listener gets it now and the fresh one after the run.
    deliverLatest(listener);
    if (_stale) refresh();
    // The function holds the core itself, so a subscription keeps the watch going even when the
    // Watch copies are gone.
    return Subscription([self = shared_from_this(), id] { self->_listeners.erase(id); });
}

void WatchCore::tablesCommitted(const TableSet &tables) {
    const bool watched = std::any_of(tables.begin(), tables.end(),
                                     [this](const std::string &table) { return _tables.contains(table); });
    if (!watched) return;
    if (_listeners.empty()) {
        _stale = true;
        return;
    }
    refresh();
}

void WatchCore::refresh() {
    _stale = false;
    // The run on its way may have read the tables before this commit, so it cannot count as
    // current. Three commits during one run still lead to a single further run.
    if (_running) {
        _rerun = true;
        return;
    }
    if (!_database) return;
    _running = true;
    auto result = std::make_shared<std::any>();
    // The job holds shared pointers to the query and the result slot, not the core, so the core
    // may be destroyed while the query runs; the completion then does nothing.
    _database->submit({[query = _query, result](Connection &connection) { *result = (*query)(connection); },
                       [weak = weak_from_this(), result](std::exception_ptr error) {
                           if (const auto self = weak.lock())
                               self->finished(std::move(*result), std::move(error));
                       }});
}

void WatchCore::finished(std::any value, std::exception_ptr error) {
    _running = false;
    if (error) {
        _latest = std::move(error);
    } else {
        _latest = std::move(value);
    }
    // A listener may cancel itself or others, or add one, while it is called.
    std::vector<std::uint64_t> ids;
    ids.reserve(_listeners.size());
    for (const auto &entry : _listeners) ids.push_back(entry.first);
    for (const std::uint64_t id : ids) {
        const auto found = _listeners.find(id);
        if (found == _listeners.end()) continue;
        // A copy, because a listener that cancels itself erases its map entry, and with it the
        // function being executed.
        const Listener listener = found->second;
        deliverLatest(listener);
    }
    if (_rerun) {
        _rerun = false;
        // With no listener left the rerun is put off until the next listen().
        if (_listeners.empty()) {
            _stale = true;
        } else {
            refresh();
        }
    }
}

void WatchCore::deliverLatest(const Listener &listener) const {
    try {
        if (const auto *value = std::get_if<std::any>(&_latest)) {
            listener.onValue(*value);
        } else if (const auto *error = std::get_if<std::exception_ptr>(&_latest)) {
            // Rethrown into the handler below, which reports it. Exceptions from the listeners end
            // there too, so one that throws does not keep the outcome from the others.
            if (!listener.onError) std::rethrow_exception(*error);
            listener.onError(*error);
        }
    } catch (...) {
        async::reportUnhandledError(std::current_exception());
    }
}

}  // namespace zt::sqlite::detail
