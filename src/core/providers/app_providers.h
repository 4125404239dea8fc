#pragma once

// The providers of the variant, the database, the repositories and the
// settings stores, and the main view that dialogs open over.

#include "core/db/app_database.h"
#include "core/providers/app_variant.h"
#include "core/repositories/metronome_settings_repository.h"
#include "core/repositories/mixer_settings_repository.h"
#include "core/repositories/preferences_store.h"
#include "core/repositories/preset_repository.h"
#include "core/repositories/setlist_repository.h"
#include "core/repositories/song_repository.h"

#include "async/timer.h"
#include "providers/container.h"

class QQuickView;

namespace zentrik {

// Must be overridden where the container is made: reading it otherwise fails
// with UnimplementedError "appVariantProvider must be overridden at root".
extern const zt::providers::Provider<AppVariant> appVariantProvider;

// "zentrik.sqlite" in the application-support directory, opened by its worker
// at the first query. Disposal closes it after the queued jobs.
extern const zt::providers::Provider<AppDatabase> appDatabaseProvider;
extern const zt::providers::Provider<SongRepository> songRepositoryProvider;
extern const zt::providers::Provider<SetlistRepository> setlistRepositoryProvider;
extern const zt::providers::Provider<PresetRepository> presetRepositoryProvider;

// "preferences.json" in the application-support directory.
extern const zt::providers::Provider<PreferencesStore> preferencesStoreProvider;
extern const zt::providers::Provider<MetronomeSettingsRepository> metronomeSettingsRepositoryProvider;
extern const zt::providers::Provider<MixerSettingsRepository> mixerSettingsRepositoryProvider;

// Timers on the UI event loop.
extern const zt::providers::Provider<zt::async::TimerFactory> timerFactoryProvider;

// The application's main view (the host's window): the first top-level
// QQuickView; StateError when there is none. Not owned by the container.
extern const zt::providers::Provider<QQuickView> mainViewProvider;

}  // namespace zentrik
