/*
 * Turns whole milliseconds into microsecond durations, checking or limiting the range first
 * because the conversion multiplies by 1000 in 64 bits.
 */
#include "core/domain/whole_milliseconds.h"

#include "core/errors.h"

#include <algorithm>

namespace zentrik {

std::chrono::microseconds millisecondsToDuration(std::int64_t milliseconds, const std::string &field) {
    if (milliseconds > maxDurationMilliseconds)
        throw InvalidArgumentError(milliseconds, field,
                                   "must be at most " + std::to_string(maxDurationMilliseconds));
    if (milliseconds < -maxDurationMilliseconds)
        throw InvalidArgumentError(milliseconds, field,
                                   "must be at least " + std::to_string(-maxDurationMilliseconds));
    // Cannot overflow after the checks: the limit 9223372036854775 becomes 9223372036854775000
    // microseconds, still within int64.
    return std::chrono::milliseconds(milliseconds);
}

std::chrono::microseconds millisecondsToDurationClamped(std::int64_t milliseconds) {
    // The clamp must come before the conversion, which would otherwise overflow.
    return std::chrono::milliseconds(
        std::clamp(milliseconds, -maxDurationMilliseconds, maxDurationMilliseconds));
}

}  // namespace zentrik
