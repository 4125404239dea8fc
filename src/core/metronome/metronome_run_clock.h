#pragma once

#include <chrono>
#include <cstdint>

namespace zentrik {

// The click engine's run clock: the output's sample timeline, on which every
// pulse is placed. It counts the frames the output device has consumed, not
// the time that passed: a device that runs slow or fast, or that loses
// cycles, moves it as it plays.
class MetronomeRunClock {
public:
    virtual ~MetronomeRunClock() = default;
    // Any thread: the frames consumed so far; never goes back.
    virtual std::int64_t consumedFrames() const = 0;
    // The timeline's frames per second.
    virtual std::int64_t sampleRate() const = 0;
};

// The frames a span of the grid lasts at `sampleRate`, to the nearest frame
// (halves up).
constexpr std::int64_t framesOf(std::chrono::microseconds span, std::int64_t sampleRate) {
    return (span.count() * sampleRate + 500'000) / 1'000'000;
}

}  // namespace zentrik
