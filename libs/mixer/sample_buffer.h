#pragma once

#include <cstdint>
#include <vector>

namespace zt::mixer {

// Decoded audio ready to mix: interleaved stereo float at the mixer's rate.
struct SampleBuffer {
    std::vector<float> samples;

    std::int64_t frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
};

}  // namespace zt::mixer
