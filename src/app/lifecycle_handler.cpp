#include "app/lifecycle_handler.h"

#include "core/errors.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "features/songs/songs_providers.h"

#include "channel/method_channel.h"
#include "log/logger.h"

namespace zentrik {

namespace {

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("DesktopMain");
    return instance;
}

QCoro::Task<void> disposeAudioEngine(zt::providers::Container &container) {
    try {
        co_await container.read(audioEngineProvider).dispose();
    } catch (...) {
        logger().fine("Audio engine dispose during shutdown: " + errorText(std::current_exception()));
    }
}

// An edit made within the auto-save's pause is saved now, before the
// database closes; no editor saves after this.
QCoro::Task<void> flushSongEditors(zt::providers::Container &container) {
    try {
        co_await flushSongEditorsForShutdown(container);
    } catch (...) {
        logger().fine("Song editor flush during shutdown: " + errorText(std::current_exception()));
    }
}

// Quitting loses nothing: jobs run in order, so once an empty job has run,
// every write queued before it is in the file. Only a database that is open
// is waited for.
QCoro::Task<void> closeDatabase(zt::providers::Container &container) {
    AppDatabase *database = container.existing(appDatabaseProvider);
    if (!database) co_return;
    try {
        auto nothing = [](zt::sqlite::Connection &) {};  // named: see the GCC 12 trap
        co_await database->database().run(nothing);
    } catch (...) {
        logger().fine("Database drain during shutdown: " + errorText(std::current_exception()));
    }
    database->close();
}

}  // namespace

QCoro::Task<zt::channel::Value> handleLifecycleCall(zt::channel::MethodCall call,
                                                    zt::providers::Container &container) {
    if (call.method != "shutdown") co_return zt::channel::Value();
    logger().info("Received shutdown signal — disposing resources.");
    co_await disposeAudioEngine(container);
    co_await flushSongEditors(container);
    co_await closeDatabase(container);
    logger().info("Shutdown complete.");
    co_return zt::channel::Value();
}

void installLifecycleHandler(zt::channel::BinaryMessenger &messenger, zt::providers::Container &container) {
    zt::channel::MethodChannel(messenger, lifecycleChannelName)
        .setMethodCallHandler([&container](zt::channel::MethodCall call) {
            return handleLifecycleCall(std::move(call), container);
        });
}

}  // namespace zentrik
