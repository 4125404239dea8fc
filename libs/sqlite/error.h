#pragma once

#include <stdexcept>
#include <string>

namespace zt::sqlite {

// Base of this library's errors. Thrown as itself for misuse of the layer (a
// closed database, a parameter that the statement does not have, ...).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

// A failure reported by SQLite: what() is SQLite's message, the extended
// result code and the file, e.g. "FOREIGN KEY constraint failed (code 787) in
// /data/app.sqlite".
class SqliteError : public Error {
public:
    SqliteError(int extendedCode, const std::string &message, const std::string &path);

    // The primary result code (SQLITE_CONSTRAINT, ...).
    int code() const noexcept { return _extendedCode & 0xff; }
    // The extended result code (SQLITE_CONSTRAINT_FOREIGNKEY, ...).
    int extendedCode() const noexcept { return _extendedCode; }
    // The medium refused a write (full, read-only, failing, or the file or
    // its journal could not be opened for writing): the same file may still
    // be readable, and a later attempt may succeed.
    bool isWriteRefused() const noexcept;
    // Worth trying again later: the cause lies outside the file's contents
    // (the medium, a lock, memory). Never for a file that is not a database.
    bool mayBeTransient() const noexcept;

private:
    int _extendedCode;
};

// A result row read by a column that it lacks, by an ambiguous name, or as a
// type that the stored value does not have.
class RowError : public Error {
public:
    using Error::Error;
};

}  // namespace zt::sqlite
