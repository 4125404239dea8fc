#pragma once

#include "core/domain/interval_settings.h"
#include "core/domain/metronome_preset.h"
#include "core/validation/validation_helpers.h"

namespace zentrik {

// Guards every write of a metronome preset. Raises the first failing rule's
// InvalidArgumentError.
class PresetWriteValidator : public ValidationHelpers {
public:
    void validate(const MetronomePreset &preset) const;

private:
    static void _validateIntervalSettings(const IntervalSettings &settings);
};

}  // namespace zentrik
