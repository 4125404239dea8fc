#pragma once

#include "core/domain/metronome_screen_state.h"

#include <QCoro/QCoroTask>

namespace zentrik {

// The free metronome's last settings, kept across starts. Values are stored
// and loaded as given: the controller clamps before saving.
class MetronomeSettingsRepository {
public:
    virtual ~MetronomeSettingsRepository() = default;

    // The stored settings, defaults for absent keys, tap count 0. Fails as a
    // whole on a value of the wrong type, a malformed accent list or an
    // unknown enumeration name.
    virtual QCoro::Task<MetronomeScreenState> load() = 0;
    // Writes every setting (the tap count is never stored).
    virtual QCoro::Task<void> save(MetronomeScreenState state) = 0;
};

}  // namespace zentrik
