#pragma once

#include "core/db/setlist_dao.h"
#include "core/repositories/setlist_repository.h"
#include "core/validation/setlist_write_validator.h"

namespace zentrik {

// SetlistRepository over the database's SetlistDao: saves are validated, the
// load adds the not-found rule, everything else is forwarded unchanged.
class DatabaseSetlistRepository final : public SetlistRepository {
public:
    explicit DatabaseSetlistRepository(const SetlistDao &dao, SetlistWriteValidator validator = {})
        : _dao(dao), _validator(validator) {}

    QCoro::Task<Setlist> loadSetlist(std::string setlistId) override;
    QCoro::Task<std::vector<Setlist>> getAllSetlists() override;
    zt::sqlite::Watch<std::vector<Setlist>> watchAllSetlists() override;
    zt::sqlite::Watch<std::optional<Setlist>> watchSetlistById(std::string setlistId) override;
    QCoro::Task<void> saveSetlist(Setlist setlist) override;
    QCoro::Task<void> deleteSetlist(std::string setlistId) override;

private:
    const SetlistDao &_dao;
    SetlistWriteValidator _validator;
};

}  // namespace zentrik
