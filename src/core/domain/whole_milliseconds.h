#pragma once

#include <chrono>
#include <cstdint>

namespace zentrik {

// Durations leave the application (database, preferences, backup) as whole
// milliseconds, truncated.
constexpr std::int64_t wholeMilliseconds(std::chrono::microseconds duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

}  // namespace zentrik
