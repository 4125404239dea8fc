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

// A failure reported by SQLite: what() is SQLite's message followed by the
// extended result code, e.g. "FOREIGN KEY constraint failed (code 787)".
class SqliteError : public Error {
public:
    SqliteError(int extendedCode, const std::string &message);

    // The primary result code (SQLITE_CONSTRAINT, ...).
    int code() const noexcept { return _extendedCode & 0xff; }
    // The extended result code (SQLITE_CONSTRAINT_FOREIGNKEY, ...).
    int extendedCode() const noexcept { return _extendedCode; }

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
