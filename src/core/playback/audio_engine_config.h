#pragma once

#include "mixer/limiter.h"

#include <cstdint>

namespace zentrik {

// How the audio engine starts the mixer: the values below are the
// one configuration.
struct AudioEngineConfig {
    std::int64_t sampleRate = 44100;  // hertz
    std::int64_t bufferSize = 512;    // frames per buffer, about 11.6 ms
    std::int64_t channels = 2;        // stereo
};

// The global limiter's one setting.
inline constexpr zt::mixer::LimiterSettings kAudioLimiterSettings{
    .wet = 1.0,             // fully processed signal
    .threshold = -6.0,      // dB
    .outputCeiling = -1.0,  // dB
    .kneeWidth = 2.0,       // dB
    .releaseTime = 100.0,   // ms
    .attackTime = 1.0,      // ms
};

}  // namespace zentrik
