/*
 * Turns a duration into minutes and seconds text.
 */
#include "core/domain/minutes_seconds.h"

#include <algorithm>
#include <cstdint>

namespace zentrik {
namespace {

std::string twoDigits(std::int64_t value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}

}  // namespace

std::string formatMinutesSeconds(std::chrono::microseconds duration) {
    // The cast truncates toward zero, so 65.9 s counts as 65 and gives "01:05"; max turns negative
    // totals into 0.
    const std::int64_t seconds =
        std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(duration).count());
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

}  // namespace zentrik
