#pragma once

#include "core/domain/metronome_preset.h"

#include "sqlite/watch.h"

#include <QCoro/QCoroTask>

#include <string>
#include <vector>

namespace zentrik {

// Reads and writes metronome presets. Its users work from the full list, so
// there is no load by id. Called on the UI thread.
class PresetRepository {
public:
    virtual ~PresetRepository() = default;

    // By name, then id.
    virtual QCoro::Task<std::vector<MetronomePreset>> getAllPresets() = 0;
    virtual zt::sqlite::Watch<std::vector<MetronomePreset>> watchAllPresets() = 0;
    // Validates first: a failing rule raises its InvalidArgumentError from
    // this call, before any task exists.
    virtual QCoro::Task<void> savePreset(MetronomePreset preset) = 0;
    // An id that no preset has deletes nothing and is no error.
    virtual QCoro::Task<void> deletePreset(std::string presetId) = 0;
};

}  // namespace zentrik
