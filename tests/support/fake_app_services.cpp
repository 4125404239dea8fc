/*
 * Builds the provider overrides that point an App at the fakes held in FakeAppServices. Six of the
 * struct's members are wrapped as non-owning pointers and passed with the variant to
 * rootOverrides, so the test and the App work on the same objects.
 */
#include "support/fake_app_services.h"

#include "support/root_overrides.h"

#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"

namespace zentrik::testing {
namespace {

// The container shares the object but does not own it.
template <typename T>
std::shared_ptr<T> borrowed(T &object) {
    // The empty deleter keeps the last shared_ptr copy from deleting an object that is a member of
    // a struct.
    return std::shared_ptr<T>(&object, [](T *) {});
}

}  // namespace

std::vector<zt::providers::Override> FakeAppServices::overrides(AppVariant variant) {
    return rootOverrides(
        variant,
        {audioEngineProvider.overrideWithValue(borrowed<IAudioEngine>(engine)),
         metronomeSettingsRepositoryProvider.overrideWithValue(
             borrowed<MetronomeSettingsRepository>(metronomeSettings)),
         mixerSettingsRepositoryProvider.overrideWithValue(borrowed<MixerSettingsRepository>(mixerSettings)),
         presetRepositoryProvider.overrideWithValue(borrowed<PresetRepository>(presets)),
         songRepositoryProvider.overrideWithValue(borrowed<SongRepository>(songs)),
         setlistRepositoryProvider.overrideWithValue(borrowed<SetlistRepository>(setlists))});
}

}  // namespace zentrik::testing
