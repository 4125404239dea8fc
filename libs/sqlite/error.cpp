/*
 * Formats SQLite failures and sorts them by primary code, which decides between reading only,
 * retrying and giving up.
 */
#include "sqlite/error.h"

#include <sqlite3.h>

namespace zt::sqlite {

SqliteError::SqliteError(int extendedCode, const std::string &message, const std::string &path)
    : Error(message + " (code " + std::to_string(extendedCode) + ") in " + path),
      _extendedCode(extendedCode) {}

// Extended codes match too: 1032 & 0xff is 8, SQLITE_READONLY.
bool SqliteError::isWriteRefused() const noexcept {
    switch (code()) {
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

bool SqliteError::mayBeTransient() const noexcept {
    switch (code()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
            return true;
        default:
            // Every refused write thus also counts as transient.
            return isWriteRefused();
    }
}

}  // namespace zt::sqlite
