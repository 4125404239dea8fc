#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zt::sqlite {

// A set of table names ("songs"; a table of an attached or temporary schema
// as "temp.scratch").
using TableSet = std::set<std::string, std::less<>>;

namespace detail {

// Collects the tables that a connection's writes touched, per transaction
// level, so that a commit can report them and a rollback forget them. Rows
// changed while a statement runs count only once the statement has succeeded;
// a savepoint's tables join its parent's on release and vanish on rollback.
class ChangeTracker {
public:
    ChangeTracker() : _levels(1) {}

    // A row of the table changed during the running statement.
    // Called for every row written: a table already noted costs no copy.
    void rowChanged(std::string_view table) {
        if (!_statement.contains(table)) _statement.emplace(table);
    }
    // The running statement succeeded; `direct` are the tables that it wrote
    // itself (reported even where SQLite skips the row callback).
    void statementSucceeded(const TableSet &direct);
    void statementFailed() { _statement.clear(); }

    void beginSavepoint() { _levels.emplace_back(); }
    void releaseSavepoint();
    void rollbackSavepoint();
    // The whole transaction rolled back.
    void rollbackAll();

    // The tables of the transaction that has just committed (or of the
    // statement that committed on its own); afterwards empty.
    TableSet takeCommitted();

private:
    TableSet _statement;
    std::vector<TableSet> _levels;  // [0]: the transaction itself, then one per open savepoint
};

}  // namespace detail
}  // namespace zt::sqlite
