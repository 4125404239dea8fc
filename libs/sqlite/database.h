#pragma once

#include "sqlite/connection.h"
#include "sqlite/job_queue.h"
#include "sqlite/watch.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <any>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace zt::sqlite {

class SqliteError;

namespace detail {
class JobAwaiter;
}  // namespace detail

// The asynchronous front of one database file. A worker thread owns the one
// Connection and runs jobs one at a time, in the order they were issued. The
// file opens at the first job: the connection is made and the opener runs
// (migrations and whatever else must precede every other job); jobs issued
// meanwhile wait behind it. When the medium refuses writes (full, read-only),
// the file is opened read-only instead (the opener sees
// Connection::readOnly() and must not write); writes then fail, and the first
// refused write lets the next job try to open for writing again. An open
// that fails for a cause that may pass (SqliteError::mayBeTransient) fails
// its job and is tried again by the next; any other failed open, a file that
// is not a database among them, is kept, and every job of this database
// fails with that same error.
//
// Called on the thread that owns the object (the UI thread): tasks resume
// there, never on the worker, and change notices arrive there. Jobs run on the
// worker, so they must capture values, not references to UI-thread objects
// that might change meanwhile.
class Database : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<void(Connection &)>;
    template <typename Fn>
    using ResultOf = std::invoke_result_t<Fn &, Connection &>;

    // Starts the worker; the file is not touched before the first job.
    Database(std::string path, ConnectionOptions options, Opener opener, QObject *parent = nullptr);
    // close()
    ~Database() override;

    // Runs fn(connection) on the worker as one job and completes with its
    // result or its exception. Everything fn calls runs in that job, so a
    // synchronous data-access core called from fn sees no other job's writes
    // half-done.
    template <typename Fn>
    QCoro::Task<ResultOf<Fn>> run(Fn fn);

    // run() inside a transaction: fn's writes commit together or, when fn
    // throws, not at all; Connection::transaction calls made inside fn join it
    // as savepoints. Unrelated jobs queue behind it.
    template <typename Fn>
    QCoro::Task<ResultOf<Fn>> transaction(Fn fn) {
        return run([fn = std::move(fn)](Connection &connection) mutable {
            return connection.transaction([&] { return fn(connection); });
        });
    }

    // A query that re-runs after each commit that wrote one of the tables
    // (see Watch). The query runs on the worker; its result is copied to the
    // listeners.
    template <typename Fn>
    Watch<ResultOf<Fn>> watch(TableSet tables, Fn query) {
        static_assert(std::is_copy_constructible_v<ResultOf<Fn>>,
                      "a watched result is copied to its listeners");
        return Watch<ResultOf<Fn>>(detail::WatchCore::create(
            *this, std::move(tables),
            [query = std::move(query)](Connection &connection) { return std::any(query(connection)); }));
    }

    // Lets the worker finish every job issued so far, closes the connection
    // and joins the worker; later jobs fail with Error "The database is
    // closed". Blocks until done, so never call it from a job; safe to call
    // twice (and on aboutToQuit).
    // Results of finished jobs still reach their tasks through the event loop
    // while this object lives; destroying it abandons tasks still waiting.
    void close();

signals:
    // After each commit, the tables that its writes touched.
    void committed(const zt::sqlite::TableSet &tables);

private:
    friend class detail::JobAwaiter;
    friend class detail::WatchCore;

    struct Job {
        std::function<void(Connection &)> body;          // on the worker
        std::function<void(std::exception_ptr)> finish;  // on this object's thread; null error on success
    };

    void submit(Job job);
    void perform(Job &job);
    std::exception_ptr ensureOpen();
    // Makes the connection and runs the opener; the connection is kept only
    // when both succeed.
    void open(bool readOnly);
    bool openForReading(const SqliteError &writeError);
    bool refusedWhileReadOnly(const std::exception_ptr &error) const;
    void deliver(std::function<void()> callback);

    // Worker-side state: touched only by jobs.
    std::string _path;
    ConnectionOptions _options;
    Opener _opener;
    std::unique_ptr<Connection> _connection;
    std::exception_ptr _openError;  // kept: the open is never tried again

    // Owner-thread state.
    bool _closed = false;
    detail::JobQueue _queue;
};

namespace detail {

// Suspends a coroutine until its job has run, then resumes it on the
// database's thread with the job's error (or none) stored.
class JobAwaiter {
public:
    JobAwaiter(Database &database, std::function<void(Connection &)> body, std::exception_ptr &error)
        : _database(database), _body(std::move(body)), _error(error) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

private:
    Database &_database;
    std::function<void(Connection &)> _body;
    std::exception_ptr &_error;
};

}  // namespace detail

template <typename Fn>
QCoro::Task<Database::ResultOf<Fn>> Database::run(Fn fn) {
    using Result = ResultOf<Fn>;
    static_assert(!std::is_reference_v<Result>, "a job returns a value, not a reference into the worker");
    std::exception_ptr error;
    if constexpr (std::is_void_v<Result>) {
        co_await detail::JobAwaiter(
            *this, [&fn](Connection &connection) { fn(connection); }, error);
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<Result> result;
        co_await detail::JobAwaiter(
            *this, [&fn, &result](Connection &connection) { result.emplace(fn(connection)); }, error);
        if (error) std::rethrow_exception(error);
        co_return std::move(*result);
    }
}

}  // namespace zt::sqlite
