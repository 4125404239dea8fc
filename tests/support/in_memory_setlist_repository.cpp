/*
 * Serves setlists from an in-memory table behind one gate per operation. Writes change the table
 * first and wake the watches last, so the new query finds the new state.
 */
#include "support/in_memory_setlist_repository.h"

#include "core/errors.h"
#include "core/validation/setlist_write_validator.h"

namespace zentrik::testing {

QCoro::Task<Setlist> InMemorySetlistRepository::loadSetlist(std::string setlistId) {
    co_await gate("loadSetlist").enter();
    auto setlist = _setlists.find(setlistId);
    if (!setlist) throw StateError("Setlist not found: " + setlistId);
    // find() answered a copy, so moving from it leaves the table's record intact.
    co_return std::move(*setlist);
}

QCoro::Task<std::vector<Setlist>> InMemorySetlistRepository::getAllSetlists() {
    co_await gate("getAllSetlists").enter();
    co_return _setlists.all();
}

QCoro::Task<void> InMemorySetlistRepository::saveSetlist(Setlist setlist) {
    SetlistWriteValidator().validate(setlist);
    // Repository and setlist are passed as parameters, because captures would be gone once this
    // temporary lambda is destroyed.
    return [](InMemorySetlistRepository &self, Setlist setlist) -> QCoro::Task<void> {
        co_await self.gate("saveSetlist").enter();
        self._setlists.put(std::move(setlist));
        co_await self._setlists.changed();
    }(*this, std::move(setlist));
}

QCoro::Task<void> InMemorySetlistRepository::deleteSetlist(std::string setlistId) {
    co_await gate("deleteSetlist").enter();
    _setlists.erase(setlistId);
    co_await _setlists.changed();
}

}  // namespace zentrik::testing
