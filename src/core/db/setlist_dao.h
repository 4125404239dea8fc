#pragma once

#include "core/domain/setlist.h"

#include "sqlite/database.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

// Setlists with their items and the items' transition steps, in "setlists",
// "setlist_items" and "setlist_transition_steps". An item names its song by
// id only: nothing here checks that the song exists.
//
// Static functions: synchronous cores on the database worker (see SongDao);
// member functions: asynchronous fronts, one job each. Nothing here catches
// or logs.
class SetlistDao {
public:
    explicit SetlistDao(zt::sqlite::Database &database) : _database(database) {}

    QCoro::Task<std::optional<Setlist>> getSetlistById(std::string id) const;
    // created_at descending, then id ascending.
    QCoro::Task<std::vector<Setlist>> getAllSetlists() const;
    // On listening and after every commit that wrote "setlists".
    zt::sqlite::Watch<std::vector<Setlist>> watchAllSetlists() const;
    zt::sqlite::Watch<std::optional<Setlist>> watchSetlistById(std::string id) const;
    // Upsert of the setlist row, a delete of its items (their steps go by
    // cascade), one batch of items and one of steps, in one transaction.
    QCoro::Task<void> saveSetlist(Setlist setlist) const;
    // The number of setlists removed (0 or 1).
    QCoro::Task<std::int64_t> deleteSetlist(std::string id) const;

    static std::optional<Setlist> getSetlistById(zt::sqlite::Connection &connection, std::string_view id);
    static std::vector<Setlist> getAllSetlists(zt::sqlite::Connection &connection);
    // The id of every setlist, without loading them.
    static std::vector<std::string> setlistIds(zt::sqlite::Connection &connection);
    static void saveSetlist(zt::sqlite::Connection &connection, const Setlist &setlist);
    static std::int64_t deleteSetlist(zt::sqlite::Connection &connection, std::string_view id);

private:
    zt::sqlite::Database &_database;
};

}  // namespace zentrik
