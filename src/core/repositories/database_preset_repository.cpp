/*
 * Passes preset reads, watches and deletes to the DAO and puts validation in front of saves.
 */
#include "core/repositories/database_preset_repository.h"

namespace zentrik {

QCoro::Task<std::vector<MetronomePreset>> DatabasePresetRepository::getAllPresets() {
    return _dao.getAllPresets();
}

zt::sqlite::Watch<std::vector<MetronomePreset>> DatabasePresetRepository::watchAllPresets() {
    return _dao.watchAllPresets();
}

// Not a coroutine: see DatabaseSongRepository::saveSong.
QCoro::Task<void> DatabasePresetRepository::savePreset(MetronomePreset preset) {
    _validator.validate(preset);
    return _dao.savePreset(std::move(preset));
}

QCoro::Task<void> DatabasePresetRepository::deletePreset(std::string presetId) {
    // Being a coroutine, this delivers a failure of the delete when the returned task is awaited.
    co_await _dao.deletePreset(std::move(presetId));
}

}  // namespace zentrik
