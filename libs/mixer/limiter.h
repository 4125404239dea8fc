#pragma once

// A feed-forward peak limiter for the whole mix. The level detector follows
// peaks at once and falls with the release time; the gain follows the static
// curve below, falling with the attack time and rising as the level falls.
//
// Static curve (levels in dB): below the knee's start (threshold - kneeWidth / 2)
// the signal passes unchanged; above it the output bends smoothly (slope 1 at
// the start) towards the output ceiling, which it approaches but never reaches.
// After the gain, samples are held at the ceiling, so a transient faster than
// the attack cannot pass it either. `wet` blends the limited signal with the
// dry one.
//
// Audio thread only; configure and reset are called between blocks.

#include <cstdint>

namespace zt::mixer {

struct LimiterSettings {
    double wet = 1.0;            // share of the limited signal, 0..1
    double threshold = 0.0;      // dB, centre of the knee
    double outputCeiling = 0.0;  // dB, highest output level
    double kneeWidth = 0.0;      // dB
    double releaseTime = 0.0;    // ms
    double attackTime = 0.0;     // ms
};

class Limiter {
public:
    void configure(const LimiterSettings &settings, int sampleRate) noexcept;
    // Forgets the detector's and the gain's history.
    void reset() noexcept;
    void process(float *interleavedStereo, std::int64_t frames) noexcept;

private:
    float targetGain(float level) const noexcept;

    float _wet = 1.0f;
    float _kneeStartDb = 0.0f;
    float _kneeStart = 1.0f;  // linear
    float _rangeDb = 0.0f;    // from the knee's start to the ceiling; 0 limits hard at the ceiling
    float _ceilingDb = 0.0f;
    float _ceiling = 1.0f;  // linear
    float _attack = 0.0f;   // per-frame smoothing coefficients
    float _release = 0.0f;
    float _level = 0.0f;
    float _gain = 1.0f;
};

}  // namespace zt::mixer
