/*
 * Runs SQL on one SQLite connection and tells a listener which tables each commit changed. SQL
 * text is compiled once and kept in a cache; while it compiles, the authorizer notes the tables it
 * writes. Running it steps the statement, and the row hook adds the tables of the rows touched,
 * those written by triggers included. Success passes both to the change tracker, and a report goes
 * out when no transaction is open. Transaction scopes nest through savepoints and keep the
 * tracker's levels in step with SQLite's.
 */
#include "sqlite/connection.h"

#include "sqlite/error.h"
#include "sqlite/statement.h"

#include "log/logger.h"

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <limits>
#include <utility>

namespace zt::sqlite {
namespace {

constexpr std::size_t statementCacheCapacity = 64;

// Connections open in this process; the temporary folder may change only while none is.
std::atomic<int> openConnections{0};

const log::Logger &logger() {
    static const log::Logger instance("Connection");
    return instance;
}

// Tables of the main schema keep their bare name; "temp" and "scratch" give "temp.scratch".
std::string qualified(const char *schema, const char *table) {
    if (schema == nullptr || std::string_view(schema) == "main") return table;
    return std::string(schema) + "." + table;
}

bool changesSchema(int action) {
    switch (action) {
        case SQLITE_CREATE_INDEX:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_INDEX:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_TEMP_TRIGGER:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_CREATE_TRIGGER:
        case SQLITE_CREATE_VIEW:
        case SQLITE_DROP_INDEX:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_INDEX:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TRIGGER:
        case SQLITE_DROP_TEMP_VIEW:
        case SQLITE_DROP_TRIGGER:
        case SQLITE_DROP_VIEW:
        case SQLITE_ALTER_TABLE:
        case SQLITE_CREATE_VTABLE:
        case SQLITE_DROP_VTABLE:
            return true;
        default:
            return false;
    }
}

// The file as a read-only URI: immutable when no write-ahead log with
// content lies beside it (nothing is missed and nothing needs writing), else
// an ordinary read-only open that reads the log.
std::string readOnlyUri(const std::string &path) {
    std::string uri = "file:";
    for (const char c : path) {
        // These three have a meaning of their own in a URI: "?" is byte 0x3F, so its halves 3 and
        // F give "%3F".
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char hex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += {'%', hex[byte >> 4], hex[byte & 0xf]};
        } else {
            uri += c;
        }
    }
    std::error_code error;
    // A missing log sets the error, which counts the same as an empty log.
    const auto logSize = std::filesystem::file_size(path + "-wal", error);
    return uri + (error || logSize == 0 ? "?immutable=1" : "?mode=ro");
}

}  // namespace

Connection::Connection(const std::string &path, ConnectionOptions options)
    : _path(path),
      _readOnly(options.readOnly),
      _statements(std::make_unique<detail::StatementCache>(statementCacheCapacity)) {
    const int access =
        _readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const std::string name = _readOnly ? readOnlyUri(path) : path;
    // Without SQLite's own mutex, the connection must not be used by two threads at once.
    const int rc =
        sqlite3_open_v2(name.c_str(), &_db, access | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    ++openConnections;
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed. The message is copied first.
        const std::string message = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        sqlite3_close_v2(_db);
        --openConnections;
        throw SqliteError(rc, message, path);
    }
    try {
        sqlite3_busy_timeout(_db, static_cast<int>(options.busyTimeout.count()));
        // The hooks keep this pointer, so the object must stay at its address while the database
        // is open.
        sqlite3_set_authorizer(_db, &Connection::authorize, this);
        sqlite3_update_hook(_db, &Connection::rowChanged, this);
        sqlite3_rollback_hook(_db, &Connection::rolledBack, this);
        if (!_readOnly) {
            // WAL with synchronous=NORMAL: every commit is atomic and survives
            // a crash of the application, without a flush per commit.
            query("PRAGMA journal_mode = WAL");
            execute("PRAGMA synchronous = NORMAL");
        }
        // A page cache of 32 MiB (SQLite's default is 2 MiB): a transaction
        // that rewrites many rows would otherwise spill pages to the log
        // before it commits.
        execute("PRAGMA cache_size = -32768");
        setForeignKeys(options.foreignKeys);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the same clean-up is done
        // here.
        _statements->clear();
        sqlite3_close_v2(_db);
        --openConnections;
        throw;
    }
}

Connection::~Connection() {
    // Statements are finalised first: sqlite3_close_v2 would otherwise leave the database open
    // until the last of them is gone.
    _statements->clear();
    sqlite3_close_v2(_db);
    --openConnections;
}

std::int64_t Connection::execute(std::string_view sql, const Params &params) {
    // Without a place for rows, any that the statement yields are stepped over and dropped.
    return run(prepared(sql), params, nullptr);
}

std::vector<Row> Connection::query(std::string_view sql, const Params &params) {
    std::vector<Row> rows;
    run(prepared(sql), params, &rows);
    return rows;
}

Cursor Connection::cursor(std::string_view sql, const Params &params) {
    // The cursor borrows the connection's statement and does not own it, so it must end before the
    // connection does.
    detail::Statement &statement = prepared(sql);
    // Stepping a cursor goes past run() and its change tracking, so a write made through one would
    // not be reported on its own.
    if (!statement.directWrites().empty())
        throw Error("A cursor is for queries only: \"" + std::string(sql) + "\"");
    statement.bind(params);
    return Cursor(*this, statement);
}

Cursor::Cursor(Connection &connection, detail::Statement &statement)
    : _connection(connection), _statement(statement) {}

Cursor::~Cursor() {
    // Ends the read; a statement left in mid-result would keep its read transaction open.
    _statement.reset();
}

bool Cursor::next() {
    const int rc = sqlite3_step(_statement.handle());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Always throws, so no value is needed after it.
    _connection.throwLastError();
}

bool Cursor::isNull(int column) const {
    return sqlite3_column_type(_statement.handle(), column) == SQLITE_NULL;
}

bool Cursor::isInteger(int column) const {
    return sqlite3_column_type(_statement.handle(), column) == SQLITE_INTEGER;
}

bool Cursor::isText(int column) const {
    return sqlite3_column_type(_statement.handle(), column) == SQLITE_TEXT;
}

std::int64_t Cursor::integer(int column) const {
    return sqlite3_column_int64(_statement.handle(), column);
}

std::string_view Cursor::text(int column) const {
    // The text is fetched before its length, because fetching may convert the value and the length
    // must be that of the converted text.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(_statement.handle(), column));
    if (bytes == nullptr) return {};
    // The view points into SQLite's memory and holds until the cursor steps on or ends.
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(_statement.handle(), column))};
}

RowInserter Connection::inserter(std::string_view sql) {
    detail::Statement &statement = prepared(sql);
    if (statement.directWrites().empty())
        throw Error("An inserter is for statements that write rows: \"" + std::string(sql) + "\"");
    return RowInserter(*this, statement);
}

RowInserter::RowInserter(Connection &connection, detail::Statement &statement)
    : _connection(connection), _statement(statement) {}

RowInserter::~RowInserter() {
    _statement.reset();
}

RowInserter &RowInserter::add(std::int64_t value) {
    // SQLite numbers parameters from 1, and _next is the one to fill next; a row's values must be
    // added in the order of the parameters.
    check(sqlite3_bind_int64(_statement.handle(), _next++, value));
    return *this;
}

RowInserter &RowInserter::add(std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer need not outlive this
    // call.
    check(sqlite3_bind_text64(_statement.handle(), _next++, text.data(), text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
    return *this;
}

RowInserter &RowInserter::addNull() {
    check(sqlite3_bind_null(_statement.handle(), _next++));
    return *this;
}

void RowInserter::run() {
    const int count = sqlite3_bind_parameter_count(_statement.handle());
    // With 3 parameters, three adds leave _next at 4 and pass; two leave it at 3 and report 2
    // given. Bindings survive a reset, so without this check a forgotten value would silently
    // repeat the previous row's.
    if (_next != count + 1) {
        const int given = _next - 1;
        _statement.reset();
        _next = 1;
        throw Error("The statement has " + std::to_string(count) + " parameters, " + std::to_string(given) +
                    " were given");
    }
    // Set back before the step, so that the next row starts at the first parameter even when this
    // one fails.
    _next = 1;
    if (sqlite3_step(_statement.handle()) != SQLITE_DONE) {
        // Reset only once the error has been read.
        struct ResetOnExit {
            sqlite3_stmt *handle;
            ~ResetOnExit() { sqlite3_reset(handle); }
        } resetOnExit{_statement.handle()};
        _connection._changes.statementFailed();
        _connection.throwLastError();
    }
    sqlite3_reset(_statement.handle());
    // A statement that succeeds without changing a row, such as an INSERT OR IGNORE of a
    // duplicate, adds none of its target tables.
    _connection._changes.statementSucceeded(sqlite3_changes64(_connection._db) > 0 ? _statement.directWrites()
                                                                                   : TableSet{});
    // Outside a transaction each row commits by itself and is reported by itself; inside one this
    // does nothing yet.
    _connection.reportIfCommitted();
}

void RowInserter::check(int rc) {
    if (rc != SQLITE_OK) _connection.throwLastError();
}

std::optional<Row> Connection::queryOne(std::string_view sql, const Params &params) {
    // Reads the complete result before keeping its first row, so a query with many matches should
    // carry its own LIMIT.
    auto rows = query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

std::int64_t Connection::executeMany(std::string_view sql, const std::vector<Params> &parameterSets) {
    if (parameterSets.empty()) return 0;
    // One transaction around the whole batch: a failing set undoes the ones before it, and
    // listeners hear of the tables once.
    return transaction([&] {
        detail::Statement &statement = prepared(sql);
        std::int64_t changed = 0;
        for (const Params &params : parameterSets) changed += run(statement, params, nullptr);
        return changed;
    });
}

void Connection::executeScript(std::string_view sql) {
    std::string_view rest = sql;
    while (true) {
        std::string_view tail;
        // Compiled one at a time, since a later statement may need what an earlier one creates: an
        // INSERT into a new table compiles only after its CREATE TABLE has run. These statements
        // bypass the cache.
        const auto statement = compile(rest, &tail);
        if (!statement) return;  // only blanks and comments were left
        run(*statement, {}, nullptr);
        rest = tail;
    }
}

std::int64_t Connection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(_db);
}

bool Connection::inTransaction() const {
    // SQLite turns autocommit off from BEGIN, or an outermost SAVEPOINT, until the transaction
    // ends, also when it ends by an error.
    return sqlite3_get_autocommit(_db) == 0;
}

std::int64_t Connection::userVersion() {
    return queryOne("PRAGMA user_version")->get<std::int64_t>("user_version");
}

void Connection::setUserVersion(std::int64_t version) {
    // SQLite keeps this number in a 32-bit field of the database header.
    if (version < std::numeric_limits<std::int32_t>::min() ||
        version > std::numeric_limits<std::int32_t>::max())
        throw Error("The user version must fit 32 bits: " + std::to_string(version));
    // A pragma takes no parameters; the value is a checked integer.
    execute("PRAGMA user_version = " + std::to_string(version));
}

bool Connection::foreignKeys() {
    return queryOne("PRAGMA foreign_keys")->get<bool>("foreign_keys");
}

void Connection::setForeignKeys(bool enabled) {
    if (inTransaction()) throw Error("Foreign keys cannot be switched inside a transaction");
    execute(enabled ? "PRAGMA foreign_keys = ON" : "PRAGMA foreign_keys = OFF");
}

std::string Connection::journalMode() {
    return queryOne("PRAGMA journal_mode")->get<std::string>("journal_mode");
}

detail::Statement &Connection::prepared(std::string_view sql) {
    // Found by the SQL text, so values belong in parameters: text with values written into it
    // would be compiled anew for each value.
    if (detail::Statement *cached = _statements->find(sql)) return *cached;
    std::string_view tail;
    auto statement = compile(sql, &tail);
    if (!statement) throw Error("No statement in \"" + std::string(sql) + "\"");
    // Anything after the first statement would be dropped silently.
    if (compile(tail, nullptr)) throw Error("More than one statement in \"" + std::string(sql) + "\"");
    return _statements->insert(std::string(sql), std::move(statement));
}

std::unique_ptr<detail::Statement> Connection::compile(std::string_view sql, std::string_view *tail) {
    Compiling compiling;
    // sqlite3_prepare_v2 calls authorize() while it works, and this pointer tells it where to note
    // what it sees.
    _compiling = &compiling;
    sqlite3_stmt *handle = nullptr;
    const char *end = nullptr;
    const int rc = sqlite3_prepare_v2(_db, sql.data(), static_cast<int>(sql.size()), &handle, &end);
    // Cleared before an error can throw, as it points to a local object and authorize() may be
    // called again later.
    _compiling = nullptr;
    if (rc != SQLITE_OK) throwLastError();
    // SQLite stops after the first statement: for "A; B" the tail is " B".
    if (tail != nullptr) *tail = sql.substr(static_cast<std::size_t>(end - sql.data()));
    // Blanks and comments compile without an error but give no statement.
    if (handle == nullptr) return nullptr;
    // A schema statement writes SQLite's own tables, not rows of ours.
    if (compiling.changesSchema) compiling.writes.clear();
    return std::make_unique<detail::Statement>(handle, std::move(compiling.writes));
}

std::int64_t Connection::run(detail::Statement &statement, const Params &params, std::vector<Row> *rows) {
    // Resets on each way out, so the statement can be bound again. On failure it acts after
    // throwLastError() has read the error, which a reset could disturb.
    struct ResetOnExit {
        detail::Statement &statement;
        ~ResetOnExit() { statement.reset(); }
    } resetOnExit{statement};

    statement.bind(params);
    std::shared_ptr<const ResultColumns> columns;
    while (true) {
        const int rc = sqlite3_step(statement.handle());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            _changes.statementFailed();
            throwLastError();
        }
        // Still steps to the end, because a statement has taken full effect only once it is done.
        if (rows == nullptr) continue;
        // Fetched with the first row and shared by the rest, so that rows do not each carry the
        // column names.
        if (!columns) columns = statement.columns();
        rows->emplace_back(columns, statement.rowValues());
    }
    // Only a statement that writes rows itself sets the count of changes.
    const std::int64_t changed = statement.directWrites().empty() ? 0 : sqlite3_changes64(_db);
    // The row callback misses a DELETE without WHERE (SQLite clears the table
    // at once) and WITHOUT ROWID tables: the statement's own targets count
    // whenever it changed rows.
    _changes.statementSucceeded(changed > 0 ? statement.directWrites() : TableSet{});
    reportIfCommitted();
    return changed;
}

void Connection::control(const std::string &sql) {
    // For transaction commands: it skips the cache and the tracking of run(), so the callers keep
    // the tracker in step themselves.
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) throwLastError();
}

void Connection::throwLastError() {
    // Read before any further call on the connection, which could replace the code and the
    // message.
    const int code = sqlite3_extended_errcode(_db);
    std::string message = sqlite3_errmsg(_db);
    // The low byte of an extended code is its primary code: 1032 & 0xff is 8, SQLITE_READONLY.
    if (_readOnly && (code & 0xff) == SQLITE_READONLY)
        message =
            "The database could not be written when it was opened and is open for reading only: " + message;
    throw SqliteError(code, message, _path);
}

void Connection::reportIfCommitted() {
    if (inTransaction()) return;
    // Taken out before the listener runs, so a listener that writes through this connection starts
    // from an empty set and does not report these tables again.
    const TableSet committed = _changes.takeCommitted();
    if (!committed.empty() && _commitListener) _commitListener(committed);
}

int Connection::authorize(void *self, int action, const char *first, const char *, const char *schema,
                          const char *trigger) {
    // The callback only observes: it returns SQLITE_OK on every path and so forbids nothing. An
    // UPDATE calls it once per column, and the set absorbs the repeats.
    Compiling *compiling = static_cast<Connection *>(self)->_compiling;
    // Recompiles inside sqlite3_step and the bodies of triggers are not ours.
    if (compiling == nullptr || trigger != nullptr) return SQLITE_OK;
    if (changesSchema(action)) {
        compiling->changesSchema = true;
    } else if (action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) {
        if (std::string_view(first).starts_with("sqlite_")) return SQLITE_OK;
        compiling->writes.insert(qualified(schema, first));
    }
    return SQLITE_OK;
}

void Connection::rowChanged(void *self, int, const char *schema, const char *table, long long) {
    auto &changes = static_cast<Connection *>(self)->_changes;
    if (schema == nullptr || std::string_view(schema) == "main") {
        // Runs for each row written, so the common case hands the name on without building a
        // string.
        changes.rowChanged(table);
    } else {
        changes.rowChanged(qualified(schema, table));
    }
}

void Connection::rolledBack(void *self) {
    // Also reached when SQLite rolls back by itself after an error. A ROLLBACK TO does not come
    // here; the scope's destructor handles that.
    static_cast<Connection *>(self)->_changes.rollbackAll();
}

Connection::TransactionScope::TransactionScope(Connection &connection) : _connection(connection) {
    if (!connection.inTransaction()) {
        // Takes the write lock at once, so that waiting for another writer happens here and not in
        // the middle of the work.
        connection.control("BEGIN IMMEDIATE");
        return;
    }
    // The first nested scope is zt_savepoint_1, one inside it zt_savepoint_2. An empty name marks
    // the outermost scope.
    _savepoint = "zt_savepoint_" + std::to_string(++connection._savepointDepth);
    try {
        connection.control("SAVEPOINT " + _savepoint);
    } catch (...) {
        // The destructor will not run for a scope that failed to open, so the depth is taken back
        // here.
        --connection._savepointDepth;
        throw;
    }
    // Follows the successful SAVEPOINT, so that the tracker has one level for each open one.
    connection._changes.beginSavepoint();
}

void Connection::TransactionScope::commit() {
    if (_savepoint.empty()) {
        // A COMMIT may fail, for instance on a deferred foreign key; _finished is then still false
        // and the destructor rolls back.
        _connection.control("COMMIT");
        // Set before the listener runs: if that throws, the destructor must not try to undo what
        // is already committed.
        _finished = true;
        _connection.reportIfCommitted();
        return;
    }
    _connection.control("RELEASE " + _savepoint);
    _finished = true;
    --_connection._savepointDepth;
    // Nothing is reported yet, since the enclosing transaction can still roll back.
    _connection._changes.releaseSavepoint();
}

Connection::TransactionScope::~TransactionScope() {
    if (_finished) return;
    // SQLite may already have rolled the whole transaction back (a full disk,
    // an interrupted statement): then there is nothing left to undo here.
    try {
        if (_savepoint.empty()) {
            if (_connection.inTransaction()) _connection.control("ROLLBACK");
            _connection._changes.rollbackAll();
            return;
        }
        --_connection._savepointDepth;
        // Done whether or not SQLite still has the savepoint, because the level was added when
        // this scope opened.
        _connection._changes.rollbackSavepoint();
        if (_connection.inTransaction()) {
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE has to
            // follow.
            _connection.control("ROLLBACK TO " + _savepoint);
            _connection.control("RELEASE " + _savepoint);
        }
    } catch (const std::exception &error) {
        // Logged and not thrown: an exception leaving a destructor would end the program.
        logger().warning("Rolling back failed.", error.what());
    }
}

void setTemporaryDirectory(const std::string &path) {
    // The folder is a process-wide variable that SQLite reads without a lock, hence the demand
    // that no connection is open.
    if (openConnections.load() != 0)
        throw Error("The temporary directory must be set before any connection opens");
    char *copy = nullptr;
    if (!path.empty()) {
        // SQLite requires memory from its own allocator here. The copy is made before the old
        // value is freed, so running out of memory leaves the setting as it was.
        copy = sqlite3_mprintf("%s", path.c_str());
        if (copy == nullptr) throw std::bad_alloc();
    }
    sqlite3_free(sqlite3_temp_directory);
    // An empty path stores null, which returns the choice of folder to SQLite.
    sqlite3_temp_directory = copy;
}

}  // namespace zt::sqlite
