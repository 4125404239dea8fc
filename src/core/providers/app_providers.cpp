/*
 * Defines the providers as factories that run when the container builds a service and that reach
 * their dependencies through ref. The song, setlist and preset repositories draw on the database
 * provider, and the two settings repositories on the preferences store. The variant has to come
 * from an override, and the main view is looked up among the open windows instead of being made.
 */
#include "core/providers/app_providers.h"

#include "core/db/app_database_file.h"
#include "core/errors.h"
#include "core/providers/chosen_at_root.h"
#include "core/repositories/database_preset_repository.h"
#include "core/repositories/database_setlist_repository.h"
#include "core/repositories/database_song_repository.h"
#include "core/repositories/preferences_metronome_settings_repository.h"
#include "core/repositories/preferences_mixer_settings_repository.h"

#include "async/guarded.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickView>

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;

const Provider<AppVariant> appVariantProvider("appVariantProvider",
                                              chosenAtRoot<AppVariant>("appVariantProvider"));

const Provider<AppDatabase> appDatabaseProvider("appDatabaseProvider", [](Ref &ref) {
    std::shared_ptr<AppDatabase> database = createAppDatabase();
    // Not a shared copy: the container decides when the database goes.
    ref.onDispose([open = database.get()] { open->close(); });
    // However the event loop ends, the queued writes reach the file first.
    if (auto *application = QCoreApplication::instance()) {
        // The context object makes Qt drop this connection when it is destroyed, so the handler
        // cannot fire after that. Quitting and disposal can both reach close(), which therefore
        // has to accept a second call. Without an application object, disposal alone closes the
        // database.
        QObject::connect(application, &QCoreApplication::aboutToQuit, &database->database(),
                         zt::async::guarded([open = database.get()] { open->close(); }));
    }
    return database;
});

// Takes its DAO from the container's database instead of opening one, as the next two repositories
// do, so their queries go through the same AppDatabase.
const Provider<SongRepository> songRepositoryProvider("songRepositoryProvider", [](Ref &ref) {
    return std::make_shared<DatabaseSongRepository>(ref.read(appDatabaseProvider).songDao());
});

const Provider<SetlistRepository> setlistRepositoryProvider("setlistRepositoryProvider", [](Ref &ref) {
    return std::make_shared<DatabaseSetlistRepository>(ref.read(appDatabaseProvider).setlistDao());
});

const Provider<PresetRepository> presetRepositoryProvider("presetRepositoryProvider", [](Ref &ref) {
    return std::make_shared<DatabasePresetRepository>(ref.read(appDatabaseProvider).presetDao());
});

const Provider<PreferencesStore> preferencesStoreProvider("preferencesStoreProvider", [](Ref &) {
    return std::make_shared<PreferencesStore>(appPreferencesPath());
});

const Provider<MetronomeSettingsRepository> metronomeSettingsRepositoryProvider(
    "metronomeSettingsRepositoryProvider", [](Ref &ref) {
        return std::make_shared<PreferencesMetronomeSettingsRepository>(ref.read(preferencesStoreProvider));
    });

// Reads the same store provider as the metronome settings, so that the two do not each open their
// own store over one preferences file.
const Provider<MixerSettingsRepository> mixerSettingsRepositoryProvider(
    "mixerSettingsRepositoryProvider", [](Ref &ref) {
        return std::make_shared<PreferencesMixerSettingsRepository>(ref.read(preferencesStoreProvider));
    });

const Provider<zt::async::TimerFactory> timerFactoryProvider("timerFactoryProvider", [](Ref &) {
    return std::make_shared<zt::async::QtTimerFactory>();
});

const Provider<QQuickView> mainViewProvider("mainViewProvider", [](Ref &) {
    // The search runs when the provider is built, so the host must have created its view by then.
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // The cast gives null for other kinds of window, which are passed over.
        if (auto *view = qobject_cast<QQuickView *>(window)) {
            // Wrapped as unowned because a normal shared pointer would delete a window that
            // belongs to the host.
            return zt::providers::unowned(*view);  // the host's
        }
    }
    throw StateError("The application has no main view.");
});

}  // namespace zentrik
