/*
 * Writes a log record to syslog as one line, its level mapped to a syslog priority.
 */
#include "core/logging/system_log.h"

#include <syslog.h>

namespace zentrik {
namespace {

// Thresholds are tested from the highest down, so a level between two named ones takes the lower
// one's priority.
int priorityOf(zt::log::Level level) {
    if (level >= zt::log::levels::Severe) return LOG_ERR;
    if (level >= zt::log::levels::Warning) return LOG_WARNING;
    if (level >= zt::log::levels::Info) return LOG_INFO;
    return LOG_DEBUG;
}

}  // namespace

void writeToSystemLog(const zt::log::LogRecord &record) {
    const std::string error = record.error ? " | error: " + *record.error : std::string();
    syslog(LOG_USER | priorityOf(record.level), "[%s] %d %s%s", record.loggerName.c_str(), record.level.value,
           record.message.c_str(), error.c_str());
}

}  // namespace zentrik
