#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zentrik {

// Durations leave the application (database, preferences, backup) as whole
// milliseconds, truncated.
constexpr std::int64_t wholeMilliseconds(std::chrono::microseconds duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

// The most milliseconds a duration (held in 64-bit microseconds) can take, either way.
inline constexpr std::int64_t maxDurationMilliseconds = INT64_MAX / 1000;

// Whole milliseconds that come in (database, preferences, backup) as a
// duration. A value no duration can hold is refused: InvalidArgumentError
// carrying the value and `field`, "must be at most 9223372036854775" (or
// "at least" its negative).
std::chrono::microseconds millisecondsToDuration(std::int64_t milliseconds, const std::string &field);
// The same where a value beyond the range only means "as far as it goes"
// (an offset into a file): it is limited to the range.
std::chrono::microseconds millisecondsToDurationClamped(std::int64_t milliseconds);

}  // namespace zentrik
