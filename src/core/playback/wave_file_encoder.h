#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <span>

namespace zentrik {

// Writes float samples as a WAV file, whole in memory or a piece at a time: a
// canonical 44-byte header, 16-bit PCM, 44,100 Hz unless told otherwise,
// little-endian. Constant and stateless.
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

    // A file written as it is made: the header of a file of `sampleCount`
    // samples (the errors of encode() for that count), then the samples'
    // bytes a piece at a time (encodeSamples), which together give encode()'s
    // file, so that a long recording never exists whole in memory.
    std::array<char, 44> header(std::int64_t channelCount, std::int64_t sampleCount,
                                std::int64_t sampleRate = 44100) const;
    // `samples` as 16-bit bytes into `out`, two per sample.
    static void encodeSamples(std::span<const float> samples, char *out);

    // Throws the "samples" error above when `count` exceeds maxSamples.
    static void requireWithinSizeFields(std::int64_t count);

private:
    static void _validateParameters(std::int64_t channelCount, std::int64_t sampleCount);
};

}  // namespace zentrik
