#pragma once

#include "core/repositories/mixer_settings_repository.h"
#include "core/repositories/preferences_store.h"

namespace zentrik {

// MixerSettingsRepository in the preferences under "mixer_<channel>_volume".
class PreferencesMixerSettingsRepository final : public MixerSettingsRepository {
public:
    explicit PreferencesMixerSettingsRepository(PreferencesStore &store) : _store(store) {}

    QCoro::Task<AudioMixerState> load() override;
    // The four volumes in one write of the file.
    QCoro::Task<void> save(AudioMixerState state) override;

private:
    PreferencesStore &_store;
};

}  // namespace zentrik
