/*
 * Checks the WAV encoder and decoder against files assembled by hand, so a mistake shared by both
 * cannot hide. The builders nest: sample bytes and format fields go into chunks, and chunks go
 * into a RIFF file, with declared sizes that can be made to lie. The encoder scales by 32767 and
 * the decoder divides by 32768, so a round trip does not give back the same floats in general.
 * Refusals are compared by their full text, which ends with the offending value.
 */
#include "core/export/wave_file_decoder.h"
#include "core/playback/wave_file_encoder.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace zentrik {
namespace {

// ---- building WAV files byte by byte ----

QByteArray le16(std::uint32_t value) {
    // Low byte first, and bits above the sixteenth are dropped: 0x1234 becomes 34 12.
    QByteArray bytes(2, '\0');
    bytes[0] = static_cast<char>(value & 0xff);
    bytes[1] = static_cast<char>((value >> 8) & 0xff);
    return bytes;
}
QByteArray le32(std::uint32_t value) {
    return le16(value & 0xffff) + le16(value >> 16);
}

// A chunk with the given declared size (by default its payload's), padded to
// an even length when the payload is odd.
QByteArray chunk(const char *id, const QByteArray &payload, std::optional<std::uint32_t> declared = {}) {
    // Exactly four characters of the id are read, which is why short ids are filled up with a
    // space. The pad byte is stored but not counted: a payload of 3 bytes declares 3 and takes up
    // 4.
    QByteArray bytes =
        QByteArray(id, 4) + le32(declared.value_or(static_cast<std::uint32_t>(payload.size()))) + payload;
    if (payload.size() % 2 != 0) bytes += '\0';
    return bytes;
}

QByteArray format(std::uint32_t tag, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits) {
    // The derived fields are bytes per second and bytes per frame: for 16-bit stereo at 44100 Hz,
    // 176400 and 4. The six fields together take 16 bytes.
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
           le16(channels * bits / 8) + le16(bits);
}

QByteArray riff(const QByteArray &chunks) {
    // The declared size leaves out the first 8 bytes but includes the 4 of "WAVE". A format chunk
    // of 24 bytes and an empty data chunk of 8 thus give 36.
    return "RIFF" + le32(static_cast<std::uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

QByteArray pcm16(const std::vector<std::int16_t> &samples) {
    QByteArray bytes;
    // The cast keeps the two's complement bits: -200 becomes 65336, stored as 38 FF.
    for (const auto sample : samples) bytes += le16(static_cast<std::uint16_t>(sample));
    return bytes;
}

std::int16_t sampleAt(const QByteArray &file, int index) {
    // Works only on files with the 44-byte header. The index counts samples across channels, not
    // frames. Going through unsigned char matters for the low byte: a negative char would be
    // sign-extended and overwrite the high byte with ones.
    return static_cast<std::int16_t>(static_cast<unsigned char>(file[44 + 2 * index]) |
                                     (static_cast<unsigned char>(file[45 + 2 * index]) << 8));
}

std::uint32_t u32At(const QByteArray &file, int offset) {
    std::uint32_t value = 0;
    // Starts at the highest byte, since the last one stored carries the most weight.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(file[offset + i]);
    return value;
}

std::string errorOf(const std::function<void()> &action) {
    try {
        action();
    } catch (const std::exception &error) {
        return errorText(error);
    }
    // Returned as ordinary text so that a call which wrongly succeeds shows up as a readable
    // mismatch.
    return "no error";
}

// ---- encoder ----

TEST(WaveFileEncoderTest, ConvertsSamplesTo16Bit) {
    // 0.5 * 32767 is 16383.5 and rounds away from zero to 16384, likewise on the negative side.
    // Exactly -1.0 maps to -32768, although scaling would give -32767. Values beyond the limits
    // are cut, and NaN counts as full scale.
    const std::vector<float> samples = {
        1.0f, -1.0f, 0.5f, -0.5f, 2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f};
    const std::vector<std::int16_t> expected = {32767, -32768, 16384, -16384, 32767, -32768, 32767, 0};
    const QByteArray file = WaveFileEncoder().encode(1, samples);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sampleAt(file, static_cast<int>(i)), expected[i]) << i;
}

TEST(WaveFileEncoderTest, PiecesMakeTheSameFileRoundingHalvesAwayFromZero) {
    // Every value where rounding could go either way, the limits, and a sweep.
    std::vector<float> samples;
    for (int k = -32768; k <= 32767; ++k) {
        // The float closest to the point where the scaled value is k + 0.5, taken together with
        // its direct neighbours above and below. At the two ends of the range it lies outside -1
        // to 1 and tests the clamp instead.
        const float half = (static_cast<float>(k) + 0.5f) / 32767.0f;
        samples.insert(samples.end(), {half, std::nextafter(half, 2.0f), std::nextafter(half, -2.0f)});
    }
    samples.insert(samples.end(),
                   {1.0f, -1.0f, std::nextafter(-1.0f, 0.0f), 0.0f, -0.0f, 1e-30f,
                    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()});
    // 65536 * 3 + 9 = 196617 samples is odd, and a stereo header refuses a count that does not
    // divide by two.
    if (samples.size() % 2 != 0) samples.push_back(0.25f);
    // Header and pieces of odd sizes give the whole file.
    const auto header = WaveFileEncoder().header(2, static_cast<std::int64_t>(samples.size()));
    QByteArray pieces(header.data(), static_cast<qsizetype>(header.size()));
    // 7777 is odd, so every second piece starts on a right-channel sample. The pieces still fit
    // because samples are encoded one by one, without regard to channels. The last piece is
    // shorter, with 2193 samples.
    for (std::size_t start = 0; start < samples.size(); start += 7777) {
        const std::size_t count = std::min<std::size_t>(7777, samples.size() - start);
        // encodeSamples gets a bare pointer and no size, so the room for 2 bytes per sample must
        // exist beforehand.
        QByteArray piece(static_cast<qsizetype>(count * 2), '\0');
        WaveFileEncoder::encodeSamples(std::span(samples).subspan(start, count), piece.data());
        pieces.append(piece);
    }
    const QByteArray whole = WaveFileEncoder().encode(2, samples);
    EXPECT_EQ(pieces, whole);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float clamped = std::isnan(samples[i]) ? 1.0f : std::clamp(samples[i], -1.0f, 1.0f);
        // The expectation is computed in double, where the product of a float and 32767 is exact;
        // in float, rounding the product could already push a value across the half. Only -1.0
        // itself gets -32768: the next float towards zero gives -32767.
        const long expected = clamped == -1.0f ? -32768 : std::lround(static_cast<double>(clamped) * 32767.0);
        ASSERT_EQ(sampleAt(whole, static_cast<int>(i)), expected) << i << ": " << samples[i];
    }
    // The header takes the total number of samples, not of frames, so 3 samples cannot be stereo.
    // The line below goes one past the limit with the same channel count.
    EXPECT_THROW(WaveFileEncoder().header(2, 3), InvalidArgumentError);
    EXPECT_THROW(WaveFileEncoder().header(2, WaveFileEncoder::maxSamples + 1), InvalidArgumentError);
}

TEST(WaveFileEncoderTest, WritesTheCanonicalHeader) {
    const QByteArray file = WaveFileEncoder().encode(2, std::vector<float>(4, 0.0f));
    EXPECT_EQ(file, riff(chunk("fmt ", format(1, 2, 44100, 16)) + chunk("data", QByteArray(8, '\0'))));

    const QByteArray empty = WaveFileEncoder().encode(2, {});
    // Without samples the file is just its header. The size at offset 4 is 44 - 8 = 36, and the
    // one at offset 40 is the data size.
    ASSERT_EQ(empty.size(), 44);
    EXPECT_EQ(u32At(empty, 4), 36u);
    EXPECT_EQ(u32At(empty, 40), 0u);
    EXPECT_EQ(WaveFileEncoder().encode(2, std::vector<float>(88200, 0.0f)).size(), 176444);
}

TEST(WaveFileEncoderTest, RefusesBadParameters) {
    const std::vector<float> three(3, 0.0f);
    // Zero channels needs a refusal of its own ahead of the alignment check, as a remainder by
    // zero is undefined in C++.
    EXPECT_EQ(errorOf([&] { WaveFileEncoder().encode(0, three); }),
              "Invalid argument (channelCount): Rendered audio channel count must be greater than zero.: 0");
    EXPECT_EQ(errorOf([&] { WaveFileEncoder().encode(2, three); }),
              "Invalid argument (samples): Rendered audio samples must align with the channel count.: 3");
}

TEST(WaveFileEncoderTest, RefusesAPayloadBeyondThe32BitSizeFields) {
    // One sample more than 36 + 2 x N <= 0xFFFFFFFF allows. The samples are an
    // untouched, unreserved mapping: the refusal must come before any is read.
    constexpr std::size_t count = 2'147'483'630;
    // 36 + 2 * 2147483630 is 4294967296, just one above the largest 32-bit value. As floats the
    // span covers about 8 GiB of address space, which takes up no memory as long as its pages stay
    // untouched.
    const std::size_t bytes = count * sizeof(float);
    void *memory = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) GTEST_SKIP() << "no address space for the sample span";
    const std::span<const float> samples(static_cast<const float *>(memory), count);
    EXPECT_EQ(errorOf([&] { WaveFileEncoder().encode(1, samples); }),
              "Invalid argument (samples): Rendered audio is too long for a WAV file.: 2147483630");
    munmap(memory, bytes);
}

// ---- decoder ----

TEST(WaveFileDecoderTest, RoundTripGivesThe16BitValueOver32768) {
    const std::vector<float> samples = {1.0f, -1.0f, 0.25f, -0.1f};
    const ExportAudioClip clip = WaveFileDecoder().decode(WaveFileEncoder().encode(2, samples));
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_EQ(clip.channelCount(), 2);
    ASSERT_EQ(clip.samples().size(), 4u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Repeats the encoder's rounding, then the decoder's division. 0.25 becomes 8192 and comes
        // back exactly, -0.1 becomes -3277 and comes back as about -0.100006, and only -1.0
        // reaches full scale again.
        const auto pcm = samples[i] == -1.0f ? -32768.0 : std::round(samples[i] * 32767.0);
        EXPECT_EQ(clip.samples()[i], static_cast<float>(pcm / 32768.0));
    }
    EXPECT_EQ(clip.samples()[0], 32767.0f / 32768.0f);
}

TEST(WaveFileDecoderTest, WalksChunksInAnyOrder) {
    const QByteArray data = chunk("data", pcm16({100, -200, 300, -400}));
    const QByteArray fmt = chunk("fmt ", format(1, 2, 22050, 16));
    // All four must decode alike. Failing to skip the pad byte of the odd chunk would shift the
    // next id by one byte. The damaged chunk claims 1000 bytes but has 4; it does no harm because
    // the format and data chunks both come before it.
    const struct {
        std::string name;
        QByteArray file;
    } cases[] = {
        {"LIST between fmt and data", riff(fmt + chunk("LIST", QByteArray(26, 'x')) + data)},
        {"data before fmt", riff(data + fmt)},
        {"odd chunk and its pad byte", riff(chunk("junk", QByteArray(3, 'j')) + fmt + data)},
        {"damaged chunk after both", riff(fmt + data + chunk("bad ", QByteArray(4, 'b'), 1000))},
    };
    for (const auto &[name, file] : cases) {
        SCOPED_TRACE(name);
        const ExportAudioClip clip = WaveFileDecoder().decode(file);
        EXPECT_EQ(clip.sampleRate(), 22050);
        EXPECT_EQ(clip.channelCount(), 2);
        EXPECT_EQ(std::vector<float>(clip.samples().begin(), clip.samples().end()),
                  (std::vector<float>{100 / 32768.0f, -200 / 32768.0f, 300 / 32768.0f, -400 / 32768.0f}));
    }
}

TEST(WaveFileDecoderTest, ReadsFloatSamplesAsTheyAre) {
    // Two of the values lie outside -1 to 1: float data is passed on without clamping or scaling.
    const std::vector<float> values = {0.125f, -1.5f, 3.0f};
    QByteArray payload;
    // The bit pattern of each float is written out as an integer, which keeps the file
    // little-endian whatever the host's byte order is.
    for (const float value : values) payload += le32(std::bit_cast<std::uint32_t>(value));
    const ExportAudioClip clip =
        WaveFileDecoder().decode(riff(chunk("fmt ", format(3, 1, 48000, 32)) + chunk("data", payload)));
    EXPECT_EQ(clip.sampleRate(), 48000);
    EXPECT_EQ(std::vector<float>(clip.samples().begin(), clip.samples().end()), values);
}

TEST(WaveFileDecoderTest, RefusesMalformedAndUnsupportedFiles) {
    const QByteArray fmt = chunk("fmt ", format(1, 1, 44100, 16));
    const QByteArray data = chunk("data", pcm16({1, 2}));
    // Each case spoils one thing in an otherwise sound file, so the message can be pinned to a
    // single check. The last two show how a chunk's excess size is reported: a data chunk that
    // declares 100 bytes but holds 4 is named itself, while a damaged chunk met before the format
    // was found is reported under the format chunk, with its own id in the text.
    const struct {
        QByteArray file;
        std::string error;
    } cases[] = {
        {QByteArray(11, 'R'), "Invalid argument (bytes.length): Wave data must include the RIFF header.: 11"},
        {"RIFX" + riff(fmt + data).mid(4),
         "Invalid argument (RIFF chunk): RIFF chunk must equal \"RIFF\".: \"RIFX\""},
        {riff(fmt + data).replace(8, 4, "AVI "),
         "Invalid argument (WAVE format): WAVE format must equal \"WAVE\".: \"AVI \""},
        {"RIFF" + le32(4) + "WAVE", "Invalid argument (fmt chunk): fmt chunk is missing.: \"fmt \""},
        {riff(chunk("fmt ", format(1, 1, 44100, 16).left(14)) + data),
         "Invalid argument (fmt chunk length): fmt chunk must be at least 16 bytes long.: 14"},
        {riff(chunk("fmt ", format(65534, 1, 44100, 16)) + data),
         "Invalid argument (audioFormat): Only PCM and IEEE float wave files are supported.: 65534"},
        {riff(chunk("fmt ", format(1, 0, 44100, 16)) + data),
         "Invalid argument (channelCount): Wave channel count must be greater than zero.: 0"},
        {riff(chunk("fmt ", format(1, 1, 0, 16)) + data),
         "Invalid argument (sampleRate): Wave sample rate must be greater than zero.: 0"},
        {riff(chunk("fmt ", format(1, 1, 44100, 24)) + data),
         "Invalid argument (bitsPerSample): Only 16-bit PCM wave files are supported.: 24"},
        {riff(chunk("fmt ", format(1, 1, 44100, 8)) + data),
         "Invalid argument (bitsPerSample): Only 16-bit PCM wave files are supported.: 8"},
        {riff(chunk("fmt ", format(3, 1, 44100, 64)) + data),
         "Invalid argument (bitsPerSample): Only 32-bit IEEE float wave files are supported.: 64"},
        {riff(fmt), "Invalid argument (data chunk): data chunk is missing.: \"data\""},
        {riff(fmt + chunk("data", QByteArray(3, '\1'))),
         "Invalid argument (pcmDataLength): Data length must align to sample size.: 3"},
        {riff(chunk("fmt ", format(1, 2, 44100, 16)) + chunk("data", pcm16({1, 2, 3}))),
         "Invalid argument (sampleCount): Sample count must align with the channel count.: 3"},
        {riff(fmt + chunk("data", pcm16({1, 2}), 100)),
         "Invalid argument (data chunk): Wave chunk \"data\" exceeds the available payload.: 100"},
        {riff(chunk("bad ", QByteArray(4, 'b'), 1000) + fmt + data),
         "Invalid argument (fmt chunk): Wave chunk \"bad \" exceeds the available payload.: 1000"},
    };
    for (const auto &[file, error] : cases)
        EXPECT_EQ(errorOf([&] { WaveFileDecoder().decode(file); }), error);
}

}  // namespace
}  // namespace zentrik
