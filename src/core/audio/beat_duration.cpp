#include "core/audio/beat_duration.h"

#include "core/errors.h"

namespace zentrik {
namespace {

constexpr std::int64_t kMicrosPerMinuteInQuarters = 60'000'000 * 4;

void requireAtLeastOne(std::int64_t value, const char *name) {
    if (value < 1) throw InvalidArgumentError(value, name, "must be at least 1");
}

}  // namespace

std::chrono::microseconds beatDuration(std::int64_t bpm, std::int64_t beatUnit) {
    requireAtLeastOne(bpm, "bpm");
    requireAtLeastOne(beatUnit, "beatUnit");
    // The beat is 240,000,000 / (bpm x beatUnit) exactly; integers keep it exact
    // where doubles would round twice. Past this bound the beat rounds to zero,
    // and checking first keeps the product below overflow.
    constexpr std::int64_t kZeroBeyond = 2 * kMicrosPerMinuteInQuarters;
    if (bpm > kZeroBeyond || beatUnit > kZeroBeyond) return std::chrono::microseconds(0);
    const std::int64_t divisor = bpm * beatUnit;
    return std::chrono::microseconds((2 * kMicrosPerMinuteInQuarters + divisor) / (2 * divisor));
}

std::chrono::microseconds barDuration(std::int64_t bpm, std::int64_t beatsPerBar, std::int64_t beatUnit) {
    return beatDuration(bpm, beatUnit) * beatsPerBar;
}

}  // namespace zentrik
