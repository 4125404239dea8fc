#include "core/playback/wave_file_encoder.h"

#include "core/errors.h"

#include <algorithm>
#include <cmath>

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

std::int16_t toPcm16(float sample) {
    const float clamped = std::isnan(sample) ? 1.0f : std::clamp(sample, -1.0f, 1.0f);
    if (clamped == -1.0f) return -32768;
    return static_cast<std::int16_t>(std::lround(static_cast<double>(clamped) * 32767.0));
}

}  // namespace

void WaveFileEncoder::_validateParameters(std::int64_t channelCount, std::span<const float> samples) {
    if (channelCount <= 0)
        throw InvalidArgumentError(channelCount, "channelCount",
                                   "Rendered audio channel count must be greater than zero.");
    const auto count = static_cast<std::int64_t>(samples.size());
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
    _validateParameters(channelCount, samples);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    // Validated above: both sizes fit their 32-bit fields.
    const auto payload = static_cast<std::uint32_t>(samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(channelCount);
    QByteArray file(static_cast<qsizetype>(44 + samples.size() * 2), '\0');
    char *header = file.data();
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
    char *data = header + 44;
    for (std::size_t i = 0; i < samples.size(); ++i)
        put16(data + 2 * i, static_cast<std::uint16_t>(toPcm16(samples[i])));
    return file;
}

}  // namespace zentrik
