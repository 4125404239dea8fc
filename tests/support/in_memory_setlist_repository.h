#pragma once

#include "core/repositories/setlist_repository.h"
#include "support/in_memory_table.h"
#include "support/operation_gate.h"

namespace zentrik::testing {

// A SetlistRepository in memory: saves validated by the real
// SetlistWriteValidator, lists newest first then by id, every write re-emits
// the setlist watches. Operations can be held or failed through gate().
class InMemorySetlistRepository final : public SetlistRepository {
public:
    QCoro::Task<Setlist> loadSetlist(std::string setlistId) override;
    QCoro::Task<std::vector<Setlist>> getAllSetlists() override;
    zt::sqlite::Watch<std::vector<Setlist>> watchAllSetlists() override { return _setlists.watchAll(); }
    zt::sqlite::Watch<std::optional<Setlist>> watchSetlistById(std::string setlistId) override {
        return _setlists.watchOne(std::move(setlistId));
    }
    QCoro::Task<void> saveSetlist(Setlist setlist) override;
    QCoro::Task<void> deleteSetlist(std::string setlistId) override;

    OperationGate &gate(const std::string &operation) { return _gates.gate(operation); }
    void put(Setlist setlist) { _setlists.put(std::move(setlist)); }
    std::vector<Setlist> setlists() const { return _setlists.all(); }

private:
    OperationGates _gates;
    InMemoryTable<Setlist> _setlists{"setlists", newestFirst<Setlist>};
};

}  // namespace zentrik::testing
