#pragma once

#include "log/logger.h"

#include <mutex>
#include <string>
#include <vector>

namespace zentrik::testing {

// Collects every record logged while it lives (from any thread).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    std::vector<zt::log::LogRecord> records() const;
    // Console lines of the records, as formatConsoleLine prints them.
    std::vector<std::string> lines() const;

private:
    mutable std::mutex _mutex;
    std::vector<zt::log::LogRecord> _records;
    zt::log::ListenerId _listener;
};

}  // namespace zentrik::testing
