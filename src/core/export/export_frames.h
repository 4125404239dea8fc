#pragma once

#include <chrono>
#include <cstdint>

namespace zentrik {

// Whole frames in `amount` units of 1 / `unitsPerSecond` s at `sampleRate`:
// amount x sampleRate / unitsPerSecond with the quotient truncated toward
// zero. Whole seconds and the remainder are converted apart, so the result is
// exact without forming the full product.
constexpr std::int64_t framesIn(std::int64_t amount, std::int64_t unitsPerSecond, std::int64_t sampleRate) {
    return amount / unitsPerSecond * sampleRate + amount % unitsPerSecond * sampleRate / unitsPerSecond;
}

constexpr std::int64_t framesIn(std::chrono::microseconds span, std::int64_t sampleRate) {
    return framesIn(span.count(), 1'000'000, sampleRate);
}

}  // namespace zentrik
