/*
 * Serves presets from an in-memory table, where each coroutine passes its gate before it touches
 * the table and each write ends by waking the watches.
 */
#include "support/in_memory_preset_repository.h"

#include "core/validation/preset_write_validator.h"

namespace zentrik::testing {

QCoro::Task<std::vector<MetronomePreset>> InMemoryPresetRepository::getAllPresets() {
    co_await gate("getAllPresets").enter();
    co_return _presets.all();
}

QCoro::Task<void> InMemoryPresetRepository::savePreset(MetronomePreset preset) {
    PresetWriteValidator().validate(preset);
    // The outer method is no coroutine, so a rejected preset throws from the call and does not
    // reach the gate.
    return [](InMemoryPresetRepository &self, MetronomePreset preset) -> QCoro::Task<void> {
        co_await self.gate("savePreset").enter();
        self._presets.put(std::move(preset));
        co_await self._presets.changed();
    }(*this, std::move(preset));
}

QCoro::Task<void> InMemoryPresetRepository::deletePreset(std::string presetId) {
    co_await gate("deletePreset").enter();
    _presets.erase(presetId);
    co_await _presets.changed();
}

}  // namespace zentrik::testing
