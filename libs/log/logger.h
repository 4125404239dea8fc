#pragma once

// Named loggers with one root level and record listeners. Loggers are not
// hierarchical: every logger uses the root level. Thread-safe: any thread may
// log, set the level or add and remove listeners.

#include "log/level.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zt::log {

struct LogRecord {
    Level level;
    std::string message;
    std::string loggerName;
    std::chrono::system_clock::time_point time;
    std::optional<std::string> error;       // the attached error's text
    std::optional<std::string> stackTrace;  // printed apart from the line
};

using Listener = std::function<void(const LogRecord &)>;
using ListenerId = std::uint64_t;

void setRootLevel(Level level);
Level rootLevel();

// Listeners run on the logging thread, in the order they were added.
ListenerId addListener(Listener listener);
void removeListener(ListenerId id);

// "LEVEL [logger] message", then "\n  Error: " and the error when one is attached.
std::string formatConsoleLine(const LogRecord &record);

class Logger {
public:
    explicit Logger(std::string name) : _name(std::move(name)) {}

    const std::string &name() const noexcept { return _name; }
    bool isLoggable(Level level) const;

    void log(Level level, std::string message, std::optional<std::string> error = std::nullopt,
             std::optional<std::string> stackTrace = std::nullopt) const;

    void fine(std::string message, std::optional<std::string> error = std::nullopt) const {
        log(levels::Fine, std::move(message), std::move(error));
    }
    void info(std::string message, std::optional<std::string> error = std::nullopt) const {
        log(levels::Info, std::move(message), std::move(error));
    }
    void warning(std::string message, std::optional<std::string> error = std::nullopt) const {
        log(levels::Warning, std::move(message), std::move(error));
    }
    void severe(std::string message, std::optional<std::string> error = std::nullopt,
                std::optional<std::string> stackTrace = std::nullopt) const {
        log(levels::Severe, std::move(message), std::move(error), std::move(stackTrace));
    }

private:
    std::string _name;
};

}  // namespace zt::log
