#pragma once

#include "async/subscription.h"
#include "sqlite/change_tracker.h"

#include <QMetaObject>
#include <QPointer>

#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <variant>

namespace zt::sqlite {

class Connection;
class Database;

using async::Subscription;

namespace detail {

// The untyped state of a watch: the latest event, the listeners, and when to
// run the query again. Lives on the database's thread.
class WatchCore : public std::enable_shared_from_this<WatchCore> {
public:
    using Query = std::function<std::any(Connection &)>;
    using ValueListener = std::function<void(const std::any &)>;
    using ErrorListener = std::function<void(const std::exception_ptr &)>;

    static std::shared_ptr<WatchCore> create(Database &database, TableSet tables, Query query);
    ~WatchCore();
    WatchCore(const WatchCore &) = delete;
    WatchCore &operator=(const WatchCore &) = delete;

    Subscription listen(ValueListener onValue, ErrorListener onError);

private:
    struct Listener {
        ValueListener onValue;
        ErrorListener onError;
    };

    WatchCore(Database &database, TableSet tables, Query query);
    void tablesCommitted(const TableSet &tables);
    void refresh();
    void finished(std::any value, std::exception_ptr error);
    void deliverLatest(const Listener &listener) const;

    QPointer<Database> _database;
    TableSet _tables;
    std::shared_ptr<const Query> _query;
    QMetaObject::Connection _commits;
    std::map<std::uint64_t, Listener> _listeners;
    std::uint64_t _nextListenerId = 1;
    std::variant<std::monostate, std::any, std::exception_ptr> _latest;
    bool _stale = true;     // the latest event may predate a commit to a watched table
    bool _running = false;  // a query is on its way
    bool _rerun = false;    // a commit arrived while it was
};

}  // namespace detail

// A query kept current: it runs when the first listener arrives and again
// after every commit that wrote one of its tables, and each result goes to
// every listener on the database's thread. A new listener gets the latest
// result at once, inside listen(). While nobody listens, the query rests and
// runs again when someone listens. A failed run arrives as an error event;
// a listener without an error handler has it reported as an unhandled async
// error. Copies share one query and one latest value.
template <typename T>
class Watch {
public:
    using ValueHandler = std::function<void(const T &)>;
    using ErrorHandler = std::function<void(const std::exception_ptr &)>;

    Subscription listen(ValueHandler onValue, ErrorHandler onError = {}) const {
        return _core->listen(
            [onValue = std::move(onValue)](const std::any &value) { onValue(*std::any_cast<T>(&value)); },
            std::move(onError));
    }

private:
    friend class Database;
    explicit Watch(std::shared_ptr<detail::WatchCore> core) : _core(std::move(core)) {}

    std::shared_ptr<detail::WatchCore> _core;
};

}  // namespace zt::sqlite
