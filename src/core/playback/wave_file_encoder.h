#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace zentrik {

// Writes float samples as a WAV file, whole in memory or in pieces: a canonical 44-byte
// header, 16-bit PCM, 44,100 Hz unless told otherwise, little-endian. Constant
// and stateless.
class WaveFileEncoder {
public:
    // The most 16-bit samples whose sizes fit the header's 32-bit size fields
    // (about 6.8 hours of stereo at 44.1 kHz).
    static constexpr std::int64_t maxSamples = (std::int64_t{0xFFFFFFFF} - 36) / 2;

    // Interleaved samples, `channelCount` per frame. InvalidArgumentError for a
    // channel count below 1 ("channelCount") or samples that do not fill whole
    // frames or exceed maxSamples ("samples"). Samples are clamped to -1..1
    // (NaN counts as 1).
    QByteArray encode(std::int64_t channelCount, std::span<const float> samples,
                      std::int64_t sampleRate = 44100) const;

    // The same file handed to `write` piece by piece (the header, then about
    // 64 KiB at a time), so that a long recording goes to a file without a
    // second copy of itself in memory. The same errors, before any write.
    void encodeInPieces(std::int64_t channelCount, std::span<const float> samples,
                        const std::function<void(std::string_view piece)> &write,
                        std::int64_t sampleRate = 44100) const;

    // Throws the "samples" error above when `count` exceeds maxSamples.
    static void requireWithinSizeFields(std::int64_t count);

private:
    static void _validateParameters(std::int64_t channelCount, std::span<const float> samples);
};

}  // namespace zentrik
