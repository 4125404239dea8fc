/*
 * Checks what log records look like on the console and how logging is set up for the process. The
 * sink tests build a record by hand and read its printed form back from a temporary file. The
 * set-up tests go through the real root logger and swap the process's standard error for a file
 * while they look. Root level and standard error are shared by the whole process, so tests that
 * change them put them back.
 */
#include "core/logging/app_logging.h"
#include "core/logging/console_sink.h"

#include "log/logger.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace zentrik {
namespace {

std::string printed(const zt::log::LogRecord &record) {
    std::FILE *stream = std::tmpfile();
    printToConsole(record, stream);
    std::rewind(stream);
    std::string text;
    // The character stays an int until it is known not to be EOF; a char could not tell EOF from a
    // real byte.
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text += static_cast<char>(c);
    std::fclose(stream);
    return text;
}

TEST(ConsoleSinkTest, StackTraceIsPrintedApartAfterTheLine) {
    const zt::log::LogRecord record{
        zt::log::levels::Warning, "Mixer settings failed to load.", "AudioInit", {}, "Format error: bad",
        "#0 load\n#1 main"};
    EXPECT_EQ(printed(record),
              "WARNING [AudioInit] Mixer settings failed to load.\n  Error: Format error: bad\n"
              "#0 load\n#1 main\n");
}

TEST(ConsoleSinkTest, RecordWithoutErrorIsOneLine) {
    const zt::log::LogRecord record{zt::log::levels::Info, "Shutdown complete.", "DesktopMain", {}, {}, {}};
    EXPECT_EQ(printed(record), "INFO [DesktopMain] Shutdown complete.\n");
}

// Captures what the process writes to standard error while it lives.
class StderrCapture {
public:
    StderrCapture() : _file(std::tmpfile()), _saved(dup(STDERR_FILENO)) {
        // Flushed before the switch, so text buffered earlier goes to the real standard error and
        // not into the capture.
        std::fflush(stderr);
        dup2(fileno(_file), STDERR_FILENO);
    }
    ~StderrCapture() {
        restore();
        std::fclose(_file);
    }
    std::string text() {
        restore();
        std::rewind(_file);
        std::string text;
        for (int c = std::fgetc(_file); c != EOF; c = std::fgetc(_file)) text += static_cast<char>(c);
        return text;
    }

private:
    // Runs at most once: text() calls it first, and the destructor's later call returns at the -1
    // left in _saved.
    void restore() {
        if (_saved < 0) return;
        std::fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
        _saved = -1;
    }
    std::FILE *_file;
    int _saved;
};

TEST(AppLoggingTest, EachRecordIsPrintedOnceEvenAfterASecondInitialisation) {
    StderrCapture capture;
    initializeAppLogging();
    initializeAppLogging();
    const zt::log::Logger logger("AppLoggingTest");
    logger.info("printed once");
    logger.fine("discarded");
    EXPECT_EQ(capture.text(), "INFO [AppLoggingTest] printed once\n");
}

TEST(AppLoggingTest, LaterCallsLeaveTheRootLevelAlone) {
    initializeAppLogging();
    EXPECT_EQ(zt::log::rootLevel(), zt::log::levels::Info);
    zt::log::setRootLevel(zt::log::levels::All);
    initializeAppLogging();
    EXPECT_EQ(zt::log::rootLevel(), zt::log::levels::All);
    // Back to Info, because the level outlives this test.
    zt::log::setRootLevel(zt::log::levels::Info);
}

}  // namespace
}  // namespace zentrik
