#pragma once

#include "log/logger.h"

namespace zentrik {

// Passes a record to the operating system's log (syslog, which macOS routes to
// its unified log), tagged with the logger name and the numeric level.
void writeToSystemLog(const zt::log::LogRecord &record);

}  // namespace zentrik
