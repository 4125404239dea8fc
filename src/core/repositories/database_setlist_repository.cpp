/*
 * Passes setlist calls to the DAO with two additions: loading turns an absent setlist into an
 * exception, and saving validates first.
 */
#include "core/repositories/database_setlist_repository.h"

#include "core/errors.h"

namespace zentrik {

QCoro::Task<Setlist> DatabaseSetlistRepository::loadSetlist(std::string setlistId) {
    std::optional<Setlist> setlist = co_await _dao.getSetlistById(setlistId);
    // Thrown inside a coroutine, so the caller meets it on co_await, whereas a validation failure
    // in saveSetlist is raised by the call itself.
    if (!setlist) throw StateError("Setlist not found: " + setlistId);
    co_return std::move(*setlist);
}

QCoro::Task<std::vector<Setlist>> DatabaseSetlistRepository::getAllSetlists() {
    return _dao.getAllSetlists();
}

zt::sqlite::Watch<std::vector<Setlist>> DatabaseSetlistRepository::watchAllSetlists() {
    return _dao.watchAllSetlists();
}

// Absence is no error here: the watch carries an empty optional instead.
zt::sqlite::Watch<std::optional<Setlist>> DatabaseSetlistRepository::watchSetlistById(std::string setlistId) {
    return _dao.watchSetlistById(std::move(setlistId));
}

// Not a coroutine: see DatabaseSongRepository::saveSong.
QCoro::Task<void> DatabaseSetlistRepository::saveSetlist(Setlist setlist) {
    _validator.validate(setlist);
    return _dao.saveSetlist(std::move(setlist));
}

QCoro::Task<void> DatabaseSetlistRepository::deleteSetlist(std::string setlistId) {
    co_await _dao.deleteSetlist(std::move(setlistId));
}

}  // namespace zentrik
