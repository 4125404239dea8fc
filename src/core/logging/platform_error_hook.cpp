/*
 * Replaces the process's terminate handler with one that logs the current exception, runs the
 * handler it displaced, and aborts.
 */
#include "core/logging/platform_error_hook.h"

#include "core/errors.h"
#include "log/logger.h"

#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>

namespace zentrik {

namespace {

std::terminate_handler previousHandler = nullptr;

[[noreturn]] void logAndTerminate() {
    static const zt::log::Logger logger("PlatformErrorHook");
    const std::exception_ptr error = std::current_exception();
    logger.severe("Unhandled platform error.", error ? std::optional(errorText(error)) : std::nullopt);
    if (previousHandler) previousHandler();
    std::abort();
}

}  // namespace

void installPlatformErrorHook() {
    // A second installation would save logAndTerminate as its own previous handler, and it would
    // then call itself endlessly.
    static std::once_flag installed;
    std::call_once(installed, [] { previousHandler = std::set_terminate(logAndTerminate); });
}

}  // namespace zentrik
