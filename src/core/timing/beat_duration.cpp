#include "core/timing/beat_duration.h"

#include "core/errors.h"

namespace zentrik {
namespace {

constexpr std::int64_t kMicrosPerMinuteInQuarters = 60'000'000 * 4;

void requireAtLeastOne(std::int64_t value, const char *name) {
    if (value < 1) throw InvalidArgumentError(value, name, "must be at least 1");
}

}  // namespace

std::chrono::microseconds beatDuration(std::int64_t bpm, std::int64_t beatUnit) {
    return pulseDuration(bpm, beatUnit, 1);
}

std::chrono::microseconds pulseDuration(std::int64_t bpm, std::int64_t beatUnit, std::int64_t pulsesPerBeat) {
    requireAtLeastOne(bpm, "bpm");
    requireAtLeastOne(beatUnit, "beatUnit");
    requireAtLeastOne(pulsesPerBeat, "pulsesPerBeat");
    // The pulse is 240,000,000 / (bpm x beatUnit x pulses) exactly; integers keep
    // it exact where doubles would round twice. Once the divisor passes this bound
    // the pulse rounds to zero, and checking at each factor keeps the product
    // below overflow.
    constexpr std::int64_t kZeroBeyond = 2 * kMicrosPerMinuteInQuarters;
    std::int64_t divisor = 1;
    for (const std::int64_t factor : {bpm, beatUnit, pulsesPerBeat}) {
        if (factor > kZeroBeyond) return std::chrono::microseconds(0);
        divisor *= factor;
        if (divisor > kZeroBeyond) return std::chrono::microseconds(0);
    }
    return std::chrono::microseconds((2 * kMicrosPerMinuteInQuarters + divisor) / (2 * divisor));
}

std::chrono::microseconds barDuration(std::int64_t bpm, std::int64_t beatsPerBar, std::int64_t beatUnit) {
    return beatDuration(bpm, beatUnit) * beatsPerBar;
}

}  // namespace zentrik
