#pragma once

#include "core/domain/setlist.h"

#include "sqlite/watch.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

// Reads and writes setlists with their items and transition steps. Called on
// the UI thread; see SongRepository for transactions. An item names its song
// by id only: a setlist whose song is gone still loads and saves.
class SetlistRepository {
public:
    // The setlist; StateError "Setlist not found: <id>" when absent.
    virtual QCoro::Task<Setlist> loadSetlist(std::string setlistId) = 0;
    virtual QCoro::Task<std::vector<Setlist>> getAllSetlists() = 0;
    virtual zt::sqlite::Watch<std::vector<Setlist>> watchAllSetlists() = 0;
    virtual zt::sqlite::Watch<std::optional<Setlist>> watchSetlistById(std::string setlistId) = 0;
    // Validates first: a failing rule raises its InvalidArgumentError from
    // this call, before any task exists.
    virtual QCoro::Task<void> saveSetlist(Setlist setlist) = 0;
    // An id that no setlist has deletes nothing and is no error.
    virtual QCoro::Task<void> deleteSetlist(std::string setlistId) = 0;
};

}  // namespace zentrik
