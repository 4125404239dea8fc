/*
 * Moves table names from the running statement to the innermost level, from there to the parent on
 * release, and out of the bottom level on commit.
 */
#include "sqlite/change_tracker.h"

namespace zt::sqlite::detail {

void ChangeTracker::statementSucceeded(const TableSet &direct) {
    _statement.insert(direct.begin(), direct.end());
    _levels.back().merge(_statement);
    // merge() leaves behind the names that the level already had.
    _statement.clear();
}

void ChangeTracker::releaseSavepoint() {
    TableSet released = std::move(_levels.back());
    _levels.pop_back();
    _levels.back().merge(released);
}

void ChangeTracker::rollbackSavepoint() {
    _levels.pop_back();
}

void ChangeTracker::rollbackAll() {
    _statement.clear();
    // Empties the levels but keeps them, as their savepoints are still to be closed.
    for (TableSet &level : _levels) level.clear();
}

TableSet ChangeTracker::takeCommitted() {
    TableSet committed = std::move(_levels.front());
    _levels.front().clear();
    return committed;
}

}  // namespace zt::sqlite::detail
