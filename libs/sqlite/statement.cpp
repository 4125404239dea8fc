/*
 * Binds values to a compiled SQLite statement, copies its column names and current row out, and
 * keeps such statements for reuse by their SQL text. A run binds first, reads rowValues() while
 * the statement stands on a row, and ends with reset() so that the next bind() starts from a clean
 * slate. The cache pairs a list in order of use with a map into that list, and the two must change
 * together.
 */
#include "sqlite/statement.h"

#include "sqlite/error.h"

#include <sqlite3.h>

#include <type_traits>
#include <utility>

namespace zt::sqlite::detail {

Statement::Statement(sqlite3_stmt *handle, TableSet directWrites)
    : _handle(handle), _directWrites(std::move(directWrites)) {}

Statement::~Statement() {
    // The object owns the handle from its construction on, so nothing else may finalize it.
    sqlite3_finalize(_handle);
}

void Statement::bind(const Params &params) {
    const int count = sqlite3_bind_parameter_count(_handle);
    const auto &positional = params.positional();
    const auto &named = params.named();
    if (!positional.empty() && !named.empty())
        throw Error("A statement takes positional or named parameters, not both");
    if (!named.empty()) {
        for (const NamedValue &parameter : named) {
            const int index = sqlite3_bind_parameter_index(_handle, parameter.name.c_str());
            if (index == 0) throw Error("The statement has no parameter " + parameter.name);
            bindAt(index, parameter.value);
        }
        // A name bound twice fills one slot: every slot needs its own name.
        if (named.size() != static_cast<std::size_t>(count))
            throw Error("The statement has " + std::to_string(count) + " parameters, " +
                        std::to_string(named.size()) + " were given");
        return;
    }
    // Also the path for empty Params, which pass only when the statement has no parameters.
    if (positional.size() != static_cast<std::size_t>(count))
        throw Error("The statement has " + std::to_string(count) + " parameters, " +
                    std::to_string(positional.size()) + " were given");
    // SQLite counts parameters from 1, so positional[0] goes to index 1.
    for (std::size_t i = 0; i < positional.size(); ++i) bindAt(static_cast<int>(i) + 1, positional[i]);
}

void Statement::bindAt(int index, const Value &value) {
    const int rc = std::visit(
        [&](const auto &stored) {
            using T = std::decay_t<decltype(stored)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return sqlite3_bind_null(_handle, index);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return sqlite3_bind_int64(_handle, index, stored);
            } else if constexpr (std::is_same_v<T, double>) {
                return sqlite3_bind_double(_handle, index, stored);
            } else if constexpr (std::is_same_v<T, std::string>) {
                // SQLITE_TRANSIENT has SQLite copy the bytes during the call, so the Params need
                // not outlive bind().
                return sqlite3_bind_text64(_handle, index, stored.data(), stored.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8);
            } else if (stored.empty()) {
                // A null data pointer would bind NULL, not an empty blob.
                return sqlite3_bind_zeroblob(_handle, index, 0);
            } else {
                return sqlite3_bind_blob64(_handle, index, stored.data(), stored.size(), SQLITE_TRANSIENT);
            }
        },
        value.storage());
    // The connection keeps only its latest error, so the code and message are read before any
    // other call on it.
    if (rc != SQLITE_OK) {
        sqlite3 *db = sqlite3_db_handle(_handle);
        throw SqliteError(sqlite3_extended_errcode(db), sqlite3_errmsg(db), sqlite3_db_filename(db, "main"));
    }
}

std::shared_ptr<const ResultColumns> Statement::columns() const {
    const int count = sqlite3_column_count(_handle);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    // Copied into strings, because SQLite's name pointers end with the statement at the latest.
    for (int i = 0; i < count; ++i) names.emplace_back(sqlite3_column_name(_handle, i));
    return std::make_shared<const ResultColumns>(std::move(names));
}

std::vector<Value> Statement::rowValues() const {
    const int count = sqlite3_column_count(_handle);
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The type is asked for before the value is read: after a type conversion SQLite no longer
        // defines what sqlite3_column_type returns.
        switch (sqlite3_column_type(_handle, i)) {
            case SQLITE_INTEGER:
                values.emplace_back(sqlite3_column_int64(_handle, i));
                break;
            case SQLITE_FLOAT:
                values.emplace_back(sqlite3_column_double(_handle, i));
                break;
            case SQLITE_TEXT: {
                // The text is fetched before its length, the order in which sqlite3_column_bytes
                // counts the UTF-8 bytes of this very pointer. Taking the length from SQLite also
                // keeps text with embedded zero bytes whole.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(_handle, i));
                values.emplace_back(
                    std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_handle, i))));
                break;
            }
            case SQLITE_BLOB: {
                // For an empty blob SQLite gives a null pointer and a length of 0, which makes an
                // empty Blob, not a NULL value.
                const auto *bytes = static_cast<const std::uint8_t *>(sqlite3_column_blob(_handle, i));
                values.emplace_back(Blob(bytes, bytes + sqlite3_column_bytes(_handle, i)));
                break;
            }
            // SQLITE_NULL ends here and becomes a default Value.
            default:
                values.emplace_back();
                break;
        }
    }
    return values;
}

void Statement::reset() noexcept {
    sqlite3_reset(_handle);
    // sqlite3_reset keeps the bindings, so without this call a cached statement would hold on to
    // its last texts and blobs.
    sqlite3_clear_bindings(_handle);
}

Statement *StatementCache::find(std::string_view sql) {
    const auto found = _bySql.find(sql);
    if (found == _bySql.end()) return nullptr;
    // Moves the entry to the front as the most recently used. splice relinks the node without
    // copying it, so the iterators and string views in _bySql stay valid.
    _entries.splice(_entries.begin(), _entries, found->second);
    return found->second->second.get();
}

// Needs a capacity of at least 1 and a text that is not cached yet, as after find() returned
// nullptr. With a capacity of 2 and a used before b, inserting c drops a. Pointers and references
// to the dropped statement end here.
Statement &StatementCache::insert(std::string sql, std::unique_ptr<Statement> statement) {
    if (_entries.size() >= _capacity) {
        // The map entry goes first, because its key is a view of the string inside the list entry.
        _bySql.erase(_entries.back().first);
        _entries.pop_back();
    }
    _entries.emplace_front(std::move(sql), std::move(statement));
    // The key must view the string in the list node, which stays in place; sql has been moved from
    // by now.
    _bySql.emplace(_entries.front().first, _entries.begin());
    return *_entries.front().second;
}

void StatementCache::clear() {
    // Cleared before the entries, whose strings the keys refer to.
    _bySql.clear();
    _entries.clear();
}

}  // namespace zt::sqlite::detail
