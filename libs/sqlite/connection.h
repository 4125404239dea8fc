#pragma once

#include "sqlite/change_tracker.h"
#include "sqlite/row.h"
#include "sqlite/value.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct sqlite3;

namespace zt::sqlite {

class Connection;

namespace detail {
class Statement;
class StatementCache;
}  // namespace detail

struct ConnectionOptions {
    // Foreign-key enforcement (with its cascades) from the start; it can be
    // switched later outside a transaction.
    bool foreignKeys = true;
    // How long a statement waits for a lock held by another connection.
    std::chrono::milliseconds busyTimeout{5000};
    // For a file on a medium that cannot be written (full, read-only): the
    // file is read as it is, nothing is written, not even the journal mode,
    // and every write fails with SQLITE_READONLY. Without a write-ahead log
    // left beside it the file is read as immutable, which needs no lock or
    // shared-memory file; with one, SQLite must be able to read that log.
    bool readOnly = false;
};

// The rows of one query, stepped through in place instead of copied: for
// reading many rows fast. Columns by position (the order of the SELECT list).
// A text read stays valid until the next step. Only for queries; the
// statement is reset when the cursor goes, and its SQL text must not run
// again while it lives.
class Cursor {
public:
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    // Moves to the next row; false after the last. SqliteError on failure.
    bool next();
    bool isNull(int column) const;
    bool isInteger(int column) const;
    bool isText(int column) const;
    std::int64_t integer(int column) const;
    std::string_view text(int column) const;

private:
    friend class Connection;
    Cursor(Connection &connection, detail::Statement &statement);

    Connection &_connection;
    detail::Statement &_statement;
};

// One writing statement run once per row with its values bound in place, in
// the order of its parameters, instead of gathered into Params first: for
// writing many rows fast. Nothing is bound between rows, so every parameter
// is bound before each run. The statement is reset when the inserter goes,
// and its SQL text must not run elsewhere while it lives.
class RowInserter {
public:
    ~RowInserter();
    RowInserter(const RowInserter &) = delete;
    RowInserter &operator=(const RowInserter &) = delete;

    // The next parameter; SqliteError when the statement has no more.
    RowInserter &add(std::int64_t value);
    RowInserter &add(std::string_view text);
    RowInserter &addNull();
    // Runs the statement with the values added since the last run, which
    // must fill every parameter. SqliteError on failure.
    void run();

private:
    friend class Connection;
    RowInserter(Connection &connection, detail::Statement &statement);
    void check(int rc);

    Connection &_connection;
    detail::Statement &_statement;
    int _next = 1;
};

// One SQLite connection, used by one thread only (the database worker): WAL
// journal, synchronous=NORMAL, prepared statements kept by SQL text, every
// value a bound parameter. It reports, after each commit, the tables that the
// committed writes touched (cascades and triggers included); rolled-back
// writes are never reported. Tables declared WITHOUT ROWID are reported only
// when a statement writes them itself, not when a cascade or trigger does.
class Connection {
public:
    using CommitListener = std::function<void(const TableSet &tables)>;

    // Opens the file, creating it when absent (unless read-only); SqliteError
    // when it cannot.
    explicit Connection(const std::string &path, ConnectionOptions options = {});
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const std::string &path() const noexcept { return _path; }
    bool readOnly() const noexcept { return _readOnly; }

    // Runs one statement to completion and gives the number of rows that it
    // changed (0 for a query). The text holds one statement.
    std::int64_t execute(std::string_view sql, const Params &params = {});
    // Runs one statement and gives its rows.
    std::vector<Row> query(std::string_view sql, const Params &params = {});
    // Steps through the query's rows without copying them (see Cursor).
    Cursor cursor(std::string_view sql, const Params &params = {});
    // The first row of the query, or none.
    std::optional<Row> queryOne(std::string_view sql, const Params &params = {});
    // A batch: the statement once per parameter set, in order, in one
    // transaction (a savepoint when one is open). Gives the rows changed.
    std::int64_t executeMany(std::string_view sql, const std::vector<Params> &parameterSets);
    // Runs one writing statement once per row (see RowInserter).
    RowInserter inserter(std::string_view sql);
    // Runs several statements without parameters, one after another (a
    // schema script); statements before a failing one stay applied unless the
    // script runs in a transaction.
    void executeScript(std::string_view sql);

    std::int64_t lastInsertRowId() const;
    bool inTransaction() const;

    // Runs fn() in a transaction: BEGIN IMMEDIATE ... COMMIT, or a SAVEPOINT
    // when a transaction is already open, so that work called from inside
    // joins it. When fn throws, its writes are rolled back (only the
    // savepoint's, when nested) and the exception propagates.
    template <typename Fn>
    auto transaction(Fn &&fn) -> std::invoke_result_t<Fn &> {
        TransactionScope scope(*this);
        if constexpr (std::is_void_v<std::invoke_result_t<Fn &>>) {
            fn();
            scope.commit();
        } else {
            auto result = fn();
            scope.commit();
            return result;
        }
    }

    // SQLite's user version (the schema version of the file); 32-bit.
    std::int64_t userVersion();
    void setUserVersion(std::int64_t version);

    bool foreignKeys();
    // Error inside a transaction, where SQLite would ignore the switch.
    void setForeignKeys(bool enabled);

    // "wal" once opened (SQLite keeps another mode where WAL is impossible).
    std::string journalMode();

    // Called on this connection's thread after each commit that wrote rows.
    void setCommitListener(CommitListener listener) { _commitListener = std::move(listener); }

private:
    friend class Cursor;
    friend class RowInserter;
    class TransactionScope {
    public:
        explicit TransactionScope(Connection &connection);
        ~TransactionScope();
        TransactionScope(const TransactionScope &) = delete;
        TransactionScope &operator=(const TransactionScope &) = delete;
        void commit();

    private:
        Connection &_connection;
        std::string _savepoint;  // empty for the outermost transaction
        bool _finished = false;
    };

    detail::Statement &prepared(std::string_view sql);
    std::unique_ptr<detail::Statement> compile(std::string_view sql, std::string_view *tail);
    std::int64_t run(detail::Statement &statement, const Params &params, std::vector<Row> *rows);
    // Transaction control: not cached, so it never evicts a statement in use.
    void control(const std::string &sql);
    [[noreturn]] void throwLastError();
    void reportIfCommitted();

    static int authorize(void *self, int action, const char *first, const char *second, const char *schema,
                         const char *trigger);
    static void rowChanged(void *self, int operation, const char *schema, const char *table, long long rowid);
    static void rolledBack(void *self);

    std::string _path;
    bool _readOnly;
    sqlite3 *_db = nullptr;
    std::unique_ptr<detail::StatementCache> _statements;
    detail::ChangeTracker _changes;
    int _savepointDepth = 0;
    CommitListener _commitListener;
    // While a statement compiles: the tables that it writes itself.
    struct Compiling {
        TableSet writes;
        bool changesSchema = false;
    };
    Compiling *_compiling = nullptr;
};

// Sets the folder where SQLite keeps its temporary files, for the whole
// process; an empty path gives SQLite's own choice back. Call it before the
// first connection opens: Error while any connection is open.
void setTemporaryDirectory(const std::string &path);

}  // namespace zt::sqlite
