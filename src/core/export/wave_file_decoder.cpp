/*
 * Turns the bytes of a WAV file into float samples. Decoding checks the RIFF header, finds and
 * validates the fmt chunk, then finds the data chunk and converts its payload by the format just
 * read. Each chunk search starts again from the top, which is why the order of chunks does not
 * matter. The small read helpers check no bounds, so the length checks must come before them.
 */
#include "core/export/wave_file_decoder.h"

#include "core/errors.h"

#include <QString>

#include <bit>
#include <cstring>
#include <vector>

namespace zentrik {
namespace {

// WAV numbers are little-endian; building them byte by byte works on any host and at any
// alignment: 44 AC gives 0xAC44, which is 44100.
std::uint32_t read16(const QByteArray &bytes, std::int64_t at) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData() + at);
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

std::uint32_t read32(const QByteArray &bytes, std::int64_t at) {
    return read16(bytes, at) | (read16(bytes, at + 2) << 16);
}

// Four bytes as characters, one byte one character.
std::string tagAt(const QByteArray &bytes, std::int64_t at) {
    return QString::fromLatin1(bytes.constData() + at, 4).toStdString();
}

}  // namespace

void WaveFileDecoder::_requireAscii(const QByteArray &bytes, std::int64_t offset, const std::string &expected,
                                    const std::string &label) {
    const std::string found = tagAt(bytes, offset);
    if (found != expected)
        throw InvalidArgumentError(found, label, label + " must equal \"" + expected + "\".");
}

WaveFileDecoder::_WaveChunk WaveFileDecoder::_findChunk(const QByteArray &bytes, const std::string &id,
                                                        const std::string &label) {
    const std::int64_t byteCount = bytes.size();
    // The first chunk header follows the 12 bytes of "RIFF", its size and "WAVE".
    std::int64_t position = 12;
    // Fewer than 8 remaining bytes cannot hold a chunk header, so they end the search.
    while (position + 8 <= byteCount) {
        const std::string chunkId = tagAt(bytes, position);
        // Kept in 64 bits so that a size near 4 GiB neither turns negative nor overflows the sum
        // below.
        const std::int64_t size = read32(bytes, position + 4);
        if (position + 8 + size > byteCount)
            throw InvalidArgumentError(size, label,
                                       "Wave chunk \"" + chunkId + "\" exceeds the available payload.");
        if (chunkId == id) return {position + 8, size};
        // An odd-sized chunk is followed by a pad byte that its size does not count: 5 bytes of
        // payload in a chunk at 12 put the next one at 12 + 8 + 5 + 1 = 26.
        position += 8 + size + (size % 2);
    }
    throw InvalidArgumentError(id, label, label + " is missing.");
}

ExportAudioClip WaveFileDecoder::decode(const QByteArray &bytes) const {
    if (bytes.size() < 12)
        throw InvalidArgumentError(static_cast<std::int64_t>(bytes.size()), "bytes.length",
                                   "Wave data must include the RIFF header.");
    _requireAscii(bytes, 0, "RIFF", "RIFF chunk");
    _requireAscii(bytes, 8, "WAVE", "WAVE format");

    const _WaveChunk format = _findChunk(bytes, "fmt ", "fmt chunk");
    // The fields read below end at byte 16 of the payload; anything after them is ignored.
    if (format.length < 16)
        throw InvalidArgumentError(format.length, "fmt chunk length",
                                   "fmt chunk must be at least 16 bytes long.");
    const std::int64_t tag = read16(bytes, format.offset);
    const std::int64_t channels = read16(bytes, format.offset + 2);
    const std::int64_t sampleRate = read32(bytes, format.offset + 4);
    const std::int64_t bits = read16(bytes, format.offset + 14);
    const bool isFloat = tag == 3;
    if (tag != 1 && !isFloat)
        throw InvalidArgumentError(tag, "audioFormat", "Only PCM and IEEE float wave files are supported.");
    // Zero channels would also make the frame check below divide by zero.
    if (channels == 0)
        throw InvalidArgumentError(channels, "channelCount", "Wave channel count must be greater than zero.");
    if (sampleRate == 0)
        throw InvalidArgumentError(sampleRate, "sampleRate", "Wave sample rate must be greater than zero.");
    if (isFloat && bits != 32)
        throw InvalidArgumentError(bits, "bitsPerSample", "Only 32-bit IEEE float wave files are supported.");
    if (!isFloat && bits != 16)
        throw InvalidArgumentError(bits, "bitsPerSample", "Only 16-bit PCM wave files are supported.");

    const _WaveChunk data = _findChunk(bytes, "data", "data chunk");
    const std::int64_t bytesPerSample = isFloat ? 4 : 2;
    if (data.length % bytesPerSample != 0)
        throw InvalidArgumentError(data.length, "pcmDataLength", "Data length must align to sample size.");
    const std::int64_t sampleCount = data.length / bytesPerSample;
    // Samples are interleaved, so only whole frames pass: 7 samples in 2 channels are refused.
    if (sampleCount % channels != 0)
        throw InvalidArgumentError(sampleCount, "sampleCount",
                                   "Sample count must align with the channel count.");

    std::vector<float> samples(static_cast<std::size_t>(sampleCount));
    for (std::int64_t i = 0; i < sampleCount; ++i) {
        const std::int64_t at = data.offset + i * bytesPerSample;
        // The cast to 16 signed bits keeps the sign: FF FF is -1, not 65535. Dividing by 32768
        // gives -1.0 up to just under 1.0, while float samples keep their bits, even beyond that
        // range.
        samples[i] = isFloat ? std::bit_cast<float>(read32(bytes, at))
                             : static_cast<float>(static_cast<std::int16_t>(read16(bytes, at)) / 32768.0);
    }
    return {std::move(samples), sampleRate, channels};
}

}  // namespace zentrik
