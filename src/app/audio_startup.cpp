/*
 * Runs the start-up steps as one coroutine, so an exception from an earlier step skips the later
 * ones and reaches whoever awaits the task.
 */
#include "app/audio_startup.h"

#include "core/errors.h"
#include "log/logger.h"

#include <exception>

namespace zentrik {

QCoro::Task<void> runAudioStartup(IAudioEngine &engine, AudioMixerController &mixer,
                                  std::function<QCoro::Task<void>()> loadMetronomeSettings) {
    // Holds the exception past the handler, for the log text and the rethrow.
    std::exception_ptr failure;
    try {
        co_await engine.initialize();
        co_await mixer.loadPersistedSettings();
        co_await loadMetronomeSettings();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        zt::log::Logger("AudioInit").severe("Audio engine initialization failed.", errorText(failure));
        std::rethrow_exception(failure);
    }
}

}  // namespace zentrik
