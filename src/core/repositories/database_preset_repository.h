/*
 * Puts a validating layer between users of the PresetRepository interface and the DAO; it borrows
 * the DAO and keeps its own validator.
 */
#pragma once

#include "core/db/preset_dao.h"
#include "core/repositories/preset_repository.h"
#include "core/validation/preset_write_validator.h"

namespace zentrik {

// PresetRepository over the database's PresetDao: saves are validated,
// everything else is forwarded unchanged.
class DatabasePresetRepository final : public PresetRepository {
public:
    // The validator can be replaced by the caller; left out, a default-constructed one is used.
    explicit DatabasePresetRepository(const PresetDao &dao, PresetWriteValidator validator = {})
        : _dao(dao), _validator(validator) {}

    QCoro::Task<std::vector<MetronomePreset>> getAllPresets() override;
    zt::sqlite::Watch<std::vector<MetronomePreset>> watchAllPresets() override;
    QCoro::Task<void> savePreset(MetronomePreset preset) override;
    QCoro::Task<void> deletePreset(std::string presetId) override;

private:
    // Held by reference, so the DAO has to outlive this repository.
    const PresetDao &_dao;
    PresetWriteValidator _validator;
};

}  // namespace zentrik
