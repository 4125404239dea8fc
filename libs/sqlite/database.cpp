/*
 * Jobs come in on the owner's thread, run one after another on the worker, and have their outcome
 * posted back to the owner's event loop. submit() queues a job for perform(), which opens the
 * connection if needed, runs the body and hands finish to deliver(). Only the owner's thread uses
 * _closed; the connection and the kept open error belong to the worker.
 */
#include "sqlite/database.h"

#include "sqlite/error.h"

#include "async/guarded.h"
#include "log/logger.h"

namespace zt::sqlite {
namespace {

const log::Logger &logger() {
    static const log::Logger instance("Database");
    return instance;
}

}  // namespace

Database::Database(std::string path, ConnectionOptions options, Opener opener, QObject *parent)
    : QObject(parent), _path(std::move(path)), _options(options), _opener(std::move(opener)) {}

Database::~Database() {
    close();
}

void Database::close() {
    if (_closed) return;
    _closed = true;
    // Queued last, so the connection outlives every earlier job and is destroyed on the worker.
    _queue.post([this] { _connection.reset(); });
    _queue.stop();
}

void Database::submit(Job job) {
    if (_closed) {
        // Delivered through the event loop even here, so finish cannot resume a coroutine that is
        // still inside await_suspend().
        deliver([finish = std::move(job.finish)] {
            finish(std::make_exception_ptr(Error("The database is closed")));
        });
        return;
    }
    _queue.post([this, job = std::move(job)]() mutable { perform(job); });
}

void Database::perform(Job &job) {
    std::exception_ptr error = ensureOpen();
    if (!error) {
        try {
            job.body(*_connection);
        } catch (...) {
            error = std::current_exception();
        }
    }
    // Space may have been freed or the medium remounted since: the next job
    // opens the file again, for writing when it can.
    if (refusedWhileReadOnly(error)) _connection.reset();
    deliver([finish = std::move(job.finish), error] { finish(error); });
}

std::exception_ptr Database::ensureOpen() {
    if (_connection) return nullptr;
    if (_openError) return _openError;
    try {
        open(false);
        return nullptr;
    } catch (const SqliteError &error) {
        // SQLITE_FULL tries a read-only open and, if that works, the job runs. SQLITE_BUSY skips
        // it and fails this job only; SQLITE_NOTADB is kept for all later ones.
        if (error.isWriteRefused() && openForReading(error)) return nullptr;
        // A full disk, a lock or a medium not yet mounted may pass: the next
        // job tries again. A file that is not a database never becomes one,
        // and it is never written over.
        if (!error.mayBeTransient()) _openError = std::current_exception();
        return std::current_exception();
    } catch (...) {
        _openError = std::current_exception();
        return _openError;
    }
}

void Database::open(bool readOnly) {
    ConnectionOptions options = _options;
    options.readOnly = readOnly;
    auto connection = std::make_unique<Connection>(_path, options);
    connection->setCommitListener(
        [this](const TableSet &tables) { deliver([this, tables] { emit committed(tables); }); });
    // Runs before the connection is stored: if the opener throws, _connection stays empty and no
    // job sees a half-prepared database. Its commits are already reported.
    if (_opener) _opener(*connection);
    _connection = std::move(connection);
}

bool Database::openForReading(const SqliteError &writeError) {
    try {
        open(true);
    } catch (const std::exception &error) {
        logger().info("The database " + _path + " cannot be read either.", error.what());
        return false;
    }
    logger().warning("The database " + _path + " cannot be written; it is open for reading only.",
                     writeError.what());
    return true;
}

bool Database::refusedWhileReadOnly(const std::exception_ptr &error) const {
    if (!error || !_connection || !_connection->readOnly()) return false;
    try {
        // Rethrowing is how the type behind an exception_ptr is found.
        std::rethrow_exception(error);
    } catch (const SqliteError &failure) {
        return failure.isWriteRefused();
    } catch (...) {
        return false;
    }
}

void Database::deliver(std::function<void()> callback) {
    QMetaObject::invokeMethod(this, async::guarded(std::move(callback)), Qt::QueuedConnection);
}

void detail::JobAwaiter::await_suspend(std::coroutine_handle<> handle) {
    // The error is stored before resuming, because the resumed coroutine reads it at once and may
    // finish, destroying the frame that holds it.
    _database.submit({std::move(_body), [&error = _error, handle](std::exception_ptr failure) {
                          error = std::move(failure);
                          handle.resume();
                      }});
}

}  // namespace zt::sqlite
