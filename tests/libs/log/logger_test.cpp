/*
 * Checks the path of a log record: a Logger drops it if it is below the root level, otherwise it
 * reaches the registered listeners, and a formatter turns it into console text. Root level and
 * listeners are shared by the whole process, so the tests have to set or undo them. LogCapture
 * collects what gets through.
 */
#include "log/logger.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <thread>

namespace zt::log {
namespace {

using zentrik::testing::LogCapture;

class LoggerTest : public ::testing::Test {
protected:
    // A test may change the shared level, as the one with levels::All does, so each starts again
    // from Info.
    void SetUp() override { setRootLevel(levels::Info); }
};

TEST_F(LoggerTest, ConsoleLineCarriesTheErrorOnASecondLine) {
    const LogRecord plain{levels::Info, "Shutdown complete.", "DesktopMain", {}, {}, {}};
    EXPECT_EQ(formatConsoleLine(plain), "INFO [DesktopMain] Shutdown complete.");

    const LogRecord withError{levels::Warning, "Load failed.", "AudioInit", {}, "Bad state: x", "#0 main"};
    // The last field, "#0 main", is left out of the console text.
    EXPECT_EQ(formatConsoleLine(withError), "WARNING [AudioInit] Load failed.\n  Error: Bad state: x");
}

TEST_F(LoggerTest, RecordsBelowTheRootLevelAreDiscarded) {
    LogCapture capture;
    const Logger logger("Test");
    logger.fine("hidden");
    logger.info("shown");
    logger.log(levels::Shout, "loud");
    // The logger already exists, so the level must be looked up at each call, not stored at
    // construction.
    setRootLevel(levels::All);
    logger.fine("now shown");

    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "INFO [Test] shown");
    EXPECT_EQ(lines[1], "SHOUT [Test] loud");
    EXPECT_EQ(lines[2], "FINE [Test] now shown");
}

TEST_F(LoggerTest, LevelsOrderByValue) {
    EXPECT_LT(levels::Fine, levels::Info);
    EXPECT_LT(levels::Info, levels::Warning);
    EXPECT_LT(levels::Warning, levels::Severe);
    EXPECT_EQ(levels::Fine.value, 500);
    EXPECT_EQ(levels::Severe.value, 1000);
}

TEST_F(LoggerTest, RemovedListenerHearsNothing) {
    int heard = 0;
    const ListenerId id = addListener([&heard](const LogRecord &) { ++heard; });
    const Logger logger("Test");
    logger.info("one");
    // The listener refers to a local variable, so it must be gone before the test returns.
    removeListener(id);
    logger.info("two");
    EXPECT_EQ(heard, 1);
}

TEST_F(LoggerTest, WorkersLogConcurrently) {
    LogCapture capture;
    std::vector<std::thread> workers;
    for (int w = 0; w < 8; ++w) {
        workers.emplace_back([w] {
            const Logger logger("Worker" + std::to_string(w));
            for (int i = 0; i < 200; ++i) logger.info("tick");
        });
    }
    // All threads must have ended before the count is final: 8 workers times 200 records make
    // 1600.
    for (auto &worker : workers) worker.join();
    EXPECT_EQ(capture.records().size(), 1600u);
}

}  // namespace
}  // namespace zt::log
