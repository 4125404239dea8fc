#include "core/playback/wave_file_encoder.h"

#include "core/errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace zentrik {
namespace {

void putTag(char *at, const char (&tag)[5]) {
    std::copy_n(tag, 4, at);
}

void put16(char *at, std::uint32_t value) {
    at[0] = static_cast<char>(value & 0xff);
    at[1] = static_cast<char>((value >> 8) & 0xff);
}

void put32(char *at, std::uint32_t value) {
    put16(at, value & 0xffff);
    put16(at + 2, value >> 16);
}

constexpr std::size_t kHeaderBytes = 44;

void putHeader(char *header, std::uint32_t channels, std::uint32_t rate, std::uint32_t payload) {
    putTag(header, "RIFF");
    put32(header + 4, payload + 36);
    putTag(header + 8, "WAVE");
    putTag(header + 12, "fmt ");
    put32(header + 16, 16);
    put16(header + 20, 1);
    put16(header + 22, channels);
    put32(header + 24, rate);
    put32(header + 28, channels * rate * 2);
    put16(header + 32, channels * 2);
    put16(header + 34, 16);
    putTag(header + 36, "data");
    put32(header + 40, payload);
}

// Clamped to -1..1 (NaN as 1), -1 as -32768, else times 32767 rounded half
// away from zero. Branch-free arithmetic the compiler can vectorise instead
// of a rounding call per sample: the product of a float and 32767, and that
// plus one half, are exact in a double, so truncating gives the same integer.
void toPcm16(const float *samples, std::size_t count, std::int16_t *out) {
    for (std::size_t i = 0; i < count; ++i) {
        const float sample = samples[i];
        float clamped = sample != sample ? 1.0f : sample;
        clamped = clamped < -1.0f ? -1.0f : (clamped > 1.0f ? 1.0f : clamped);
        const double scaled = static_cast<double>(clamped) * 32767.0;
        const auto rounded = static_cast<std::int32_t>(scaled + (scaled >= 0.0 ? 0.5 : -0.5));
        out[i] = static_cast<std::int16_t>(clamped == -1.0f ? -32768 : rounded);
    }
}

// Converts a run of samples to little-endian 16-bit bytes, a block at a time.
void toPcm16Bytes(const float *samples, std::size_t count, char *out) {
    constexpr std::size_t kBlock = 4096;
    std::array<std::int16_t, kBlock> block;
    for (std::size_t start = 0; start < count; start += kBlock) {
        const std::size_t size = std::min(kBlock, count - start);
        toPcm16(samples + start, size, block.data());
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out + 2 * start, block.data(), size * 2);
        } else {
            for (std::size_t i = 0; i < size; ++i)
                put16(out + 2 * (start + i), static_cast<std::uint16_t>(block[i]));
        }
    }
}

}  // namespace

void WaveFileEncoder::_validateParameters(std::int64_t channelCount, std::int64_t count) {
    if (channelCount <= 0)
        throw InvalidArgumentError(channelCount, "channelCount",
                                   "Rendered audio channel count must be greater than zero.");
    if (count % channelCount != 0)
        throw InvalidArgumentError(count, "samples",
                                   "Rendered audio samples must align with the channel count.");
    requireWithinSizeFields(count);
}

void WaveFileEncoder::requireWithinSizeFields(std::int64_t count) {
    // The RIFF size (payload + 36) is a 32-bit field: a longer export would wrap
    // it, and ffmpeg would encode only the wrapped remainder as if it were whole.
    if (count > maxSamples)
        throw InvalidArgumentError(count, "samples", "Rendered audio is too long for a WAV file.");
}

QByteArray WaveFileEncoder::encode(std::int64_t channelCount, std::span<const float> samples,
                                   std::int64_t sampleRate) const {
    _validateParameters(channelCount, static_cast<std::int64_t>(samples.size()));
    QByteArray file(static_cast<qsizetype>(kHeaderBytes + samples.size() * 2), '\0');
    // Validated above: both sizes fit their 32-bit fields.
    putHeader(file.data(), static_cast<std::uint32_t>(channelCount), static_cast<std::uint32_t>(sampleRate),
              static_cast<std::uint32_t>(samples.size() * 2));
    toPcm16Bytes(samples.data(), samples.size(), file.data() + kHeaderBytes);
    return file;
}

std::array<char, kHeaderBytes> WaveFileEncoder::header(std::int64_t channelCount, std::int64_t sampleCount,
                                                       std::int64_t sampleRate) const {
    _validateParameters(channelCount, sampleCount);
    std::array<char, kHeaderBytes> bytes{};
    putHeader(bytes.data(), static_cast<std::uint32_t>(channelCount), static_cast<std::uint32_t>(sampleRate),
              static_cast<std::uint32_t>(sampleCount * 2));
    return bytes;
}

void WaveFileEncoder::encodeSamples(std::span<const float> samples, char *out) {
    toPcm16Bytes(samples.data(), samples.size(), out);
}

}  // namespace zentrik
