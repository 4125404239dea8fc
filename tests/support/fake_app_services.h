#pragma once

#include "core/providers/app_variant.h"
#include "support/fake_audio_engine.h"
#include "support/fake_settings_repositories.h"
#include "support/in_memory_preset_repository.h"
#include "support/in_memory_setlist_repository.h"
#include "support/in_memory_song_repository.h"

#ifndef Q_MOC_RUN
#include "providers/container.h"
#endif

#include <vector>

namespace zentrik::testing {

// What a test's App reads instead of the real audio engine, database and
// settings files: the screens shown over it never touch the machine's data.
// Must outlive the container made from overrides().
struct FakeAppServices {
    FakeAudioEngine engine;
    FakeMetronomeSettingsRepository metronomeSettings;
    FakeMixerSettingsRepository mixerSettings;
    InMemoryPresetRepository presets;
    InMemorySongRepository songs;
    InMemorySetlistRepository setlists;

    std::vector<zt::providers::Override> overrides(AppVariant variant);
};

}  // namespace zentrik::testing
