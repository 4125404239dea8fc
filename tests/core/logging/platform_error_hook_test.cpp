// An exception that nothing caught is logged before the process ends.

#include "core/logging/platform_error_hook.h"
#include "core/errors.h"
#include "core/logging/app_logging.h"

#include <gtest/gtest.h>

#include <thread>

namespace zentrik {
namespace {

TEST(PlatformErrorHookDeathTest, LogsTheUncaughtErrorThenEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            initializeAppLogging();
            installPlatformErrorHook();
            // Out of a thread, nothing can catch it.
            std::thread([] { throw StateError("lost in a thread"); }).join();
        },
        "SEVERE \\[PlatformErrorHook\\] Unhandled platform error\\.\n  Error: Bad state: lost in a thread");
}

}  // namespace
}  // namespace zentrik
