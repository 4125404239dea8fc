#pragma once

#include <cstdint>

namespace zentrik {

// How the audio engine starts the audio library: the values below are the
// one configuration.
struct AudioEngineConfig {
    std::int64_t sampleRate = 44100;  // hertz
    std::int64_t bufferSize = 512;    // frames per buffer, about 11.6 ms
    std::int64_t channels = 2;        // stereo
};

// The global limiter's parameters: the values below are the one setting.
struct zt::mixer::LimiterSettings {
    double wet = 1.0;             // fully processed signal
    double threshold = -6.0;      // dB
    double outputCeiling = -1.0;  // dB
    double kneeWidth = 2.0;       // dB
    double releaseTime = 100.0;   // ms
    double attackTime = 1.0;      // ms
};

}  // namespace zentrik
