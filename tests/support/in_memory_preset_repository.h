#pragma once

#include "core/repositories/preset_repository.h"
#include "support/in_memory_table.h"
#include "support/operation_gate.h"

#include <tuple>

namespace zentrik::testing {

// A PresetRepository in memory: saves validated by the real
// PresetWriteValidator, lists by name then id, every write re-emits the
// preset watch. Operations can be held or failed through gate().
class InMemoryPresetRepository final : public PresetRepository {
public:
    QCoro::Task<std::vector<MetronomePreset>> getAllPresets() override;
    zt::sqlite::Watch<std::vector<MetronomePreset>> watchAllPresets() override { return _presets.watchAll(); }
    QCoro::Task<void> savePreset(MetronomePreset preset) override;
    QCoro::Task<void> deletePreset(std::string presetId) override;

    OperationGate &gate(const std::string &operation) { return _gates.gate(operation); }
    void put(MetronomePreset preset) { _presets.put(std::move(preset)); }
    std::vector<MetronomePreset> presets() const { return _presets.all(); }

private:
    OperationGates _gates;
    InMemoryTable<MetronomePreset> _presets{
        "presets", [](const MetronomePreset &a, const MetronomePreset &b) {
            return std::tie(a.name(), a.id()) < std::tie(b.name(), b.id());
        }};
};

}  // namespace zentrik::testing
