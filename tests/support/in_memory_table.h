#pragma once

#include "sqlite/database.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zentrik::testing {

// Commits a write to a table of a private in-memory database, so that the
// watches made here (a watch can only come from a database) query again.
class TableChanges {
public:
    TableChanges();

    template <typename Fn>
    auto watch(const std::string &table, Fn query) {
        return _database.watch({table},
                               [query = std::move(query)](zt::sqlite::Connection &) { return query(); });
    }
    QCoro::Task<void> touch(std::string table);

private:
    zt::sqlite::Database _database;
};

// The records of one in-memory repository table, by id, in the repository's
// list order, with watch streams that re-emit after each changed(). Watch
// queries run on the database's worker, so every access takes the lock.
template <typename Record>
class InMemoryTable {
public:
    using Order = std::function<bool(const Record &, const Record &)>;

    // One of "songs", "setlists", "presets".
    InMemoryTable(std::string table, Order order) : _table(std::move(table)), _order(std::move(order)) {}

    std::vector<Record> all() const {
        const std::lock_guard lock(_mutex);
        std::vector<Record> records;
        for (const auto &[id, record] : _records) records.push_back(record);
        std::ranges::stable_sort(records, _order);
        return records;
    }
    std::optional<Record> find(const std::string &id) const {
        const std::lock_guard lock(_mutex);
        const auto found = _records.find(id);
        if (found == _records.end()) return std::nullopt;
        return found->second;
    }
    void put(Record record) {
        const std::lock_guard lock(_mutex);
        const std::string id = record.id();
        _records.insert_or_assign(id, std::move(record));
    }
    void erase(const std::string &id) {
        const std::lock_guard lock(_mutex);
        _records.erase(id);
    }
    // Lets the watches query again.
    QCoro::Task<void> changed() { return _changes.touch(_table); }

    zt::sqlite::Watch<std::vector<Record>> watchAll() {
        return _changes.watch(_table, [this] { return all(); });
    }
    // all() mapped by `view`.
    template <typename View>
    auto watchAllAs(View view) {
        return _changes.watch(_table, [this, view = std::move(view)] { return view(all()); });
    }
    zt::sqlite::Watch<std::optional<Record>> watchOne(std::string id) {
        return _changes.watch(_table, [this, id] { return find(id); });
    }

private:
    std::string _table;
    Order _order;
    mutable std::mutex _mutex;
    std::map<std::string, Record> _records;  // by id, so equal keys of the order fall back to the id
    TableChanges _changes;
};

// Newest first, for lists of records with a creation time.
template <typename Record>
bool newestFirst(const Record &a, const Record &b) {
    return a.createdAt() > b.createdAt();
}

}  // namespace zentrik::testing
