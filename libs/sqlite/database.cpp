#include "sqlite/database.h"

#include "sqlite/error.h"

#include "async/guarded.h"

namespace zt::sqlite {

Database::Database(std::string path, ConnectionOptions options, Opener opener, QObject *parent)
    : QObject(parent), _path(std::move(path)), _options(options), _opener(std::move(opener)) {}

Database::~Database() {
    close();
}

void Database::close() {
    if (_closed) return;
    _closed = true;
    _queue.post([this] { _connection.reset(); });
    _queue.stop();
}

void Database::submit(Job job) {
    if (_closed) {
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
    deliver([finish = std::move(job.finish), error] { finish(error); });
}

std::exception_ptr Database::ensureOpen() {
    if (_openAttempted) return _openError;
    _openAttempted = true;
    try {
        _connection = std::make_unique<Connection>(_path, _options);
        _connection->setCommitListener(
            [this](const TableSet &tables) { deliver([this, tables] { emit committed(tables); }); });
        if (_opener) _opener(*_connection);
    } catch (...) {
        _connection.reset();
        _openError = std::current_exception();
    }
    return _openError;
}

void Database::deliver(std::function<void()> callback) {
    QMetaObject::invokeMethod(this, async::guarded(std::move(callback)), Qt::QueuedConnection);
}

void detail::JobAwaiter::await_suspend(std::coroutine_handle<> handle) {
    _database.submit({std::move(_body), [&error = _error, handle](std::exception_ptr failure) {
                          error = std::move(failure);
                          handle.resume();
                      }});
}

}  // namespace zt::sqlite
