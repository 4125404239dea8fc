#pragma once

#include "core/repositories/metronome_settings_repository.h"
#include "core/repositories/preferences_store.h"

namespace zentrik {

// MetronomeSettingsRepository in the preferences under twelve "metronome_"
// keys. Interval training exists exactly when "metronome_interval_ms" does.
class PreferencesMetronomeSettingsRepository final : public MetronomeSettingsRepository {
public:
    explicit PreferencesMetronomeSettingsRepository(PreferencesStore &store) : _store(store) {}

    QCoro::Task<MetronomeScreenState> load() override;
    // One write of the whole file: the optional settings that are absent
    // remove their keys.
    QCoro::Task<void> save(MetronomeScreenState state) override;

private:
    PreferencesStore &_store;
};

}  // namespace zentrik
