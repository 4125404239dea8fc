/*
 * Collects log records while the object lives, under a lock so that logging and reading may happen
 * on different threads.
 */
#include "support/log_capture.h"

namespace zentrik::testing {

LogCapture::LogCapture()
    : _listener(zt::log::addListener([this](const zt::log::LogRecord &record) {
          std::lock_guard lock(_mutex);
          _records.push_back(record);
      })) {}

LogCapture::~LogCapture() {
    // The listener holds this, so it must go before the members do.
    zt::log::removeListener(_listener);
}

std::vector<zt::log::LogRecord> LogCapture::records() const {
    std::lock_guard lock(_mutex);
    return _records;
}

std::vector<std::string> LogCapture::lines() const {
    std::vector<std::string> lines;
    // Works on a copy, so formatting runs without the lock.
    for (const auto &record : records()) lines.push_back(zt::log::formatConsoleLine(record));
    return lines;
}

}  // namespace zentrik::testing
