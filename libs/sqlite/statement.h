#pragma once

#include "sqlite/change_tracker.h"
#include "sqlite/row.h"
#include "sqlite/value.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace zt::sqlite::detail {

// One compiled statement and the tables that it writes itself (found while it
// was compiled). Owned by the connection's thread.
class Statement {
public:
    Statement(sqlite3_stmt *handle, TableSet directWrites);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *handle() const noexcept { return _handle; }
    const TableSet &directWrites() const noexcept { return _directWrites; }

    // Binds every parameter of the statement; Error when the parameters do not
    // match the statement's exactly.
    void bind(const Params &params);
    // The names of the result's columns and the current row's values.
    std::shared_ptr<const ResultColumns> columns() const;
    std::vector<Value> rowValues() const;
    // Ready to run again, with no value bound.
    void reset() noexcept;

private:
    void bindAt(int index, const Value &value);

    sqlite3_stmt *_handle;
    TableSet _directWrites;
};

// Compiled statements by their SQL text; the least recently used one is
// finalized when the cache is full.
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity) : _capacity(capacity) {}

    Statement *find(std::string_view sql);
    Statement &insert(std::string sql, std::unique_ptr<Statement> statement);
    void clear();

private:
    using Entry = std::pair<std::string, std::unique_ptr<Statement>>;
    std::size_t _capacity;
    std::list<Entry> _entries;  // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> _bySql;
};

}  // namespace zt::sqlite::detail
