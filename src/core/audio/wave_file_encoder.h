#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>

namespace zentrik {

// Writes float samples as a whole WAV file in memory: a canonical 44-byte
// header, 16-bit PCM, 44,100 Hz unless told otherwise, little-endian. Constant
// and stateless.
class WaveFileEncoder {
public:
    // Interleaved samples, `channelCount` per frame. InvalidArgumentError for a
    // channel count below 1 ("channelCount") or samples that do not fill whole
    // frames or too many for the 32-bit size fields ("samples"). Samples are clamped to -1..1 (NaN counts as
    // 1).
    QByteArray encode(std::int64_t channelCount, std::span<const float> samples,
                      std::int64_t sampleRate = 44100) const;

private:
    static void _validateParameters(std::int64_t channelCount, std::span<const float> samples);
};

}  // namespace zentrik
