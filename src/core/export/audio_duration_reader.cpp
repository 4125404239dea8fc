/*
 * Works out how long an audio file lasts from its headers, without decoding the sound. The file
 * extension picks a reader, which checks signatures or header fields and then computes
 * milliseconds from a byte count or a sample count. WAV and FLAC use sizes stated in the file, MP3
 * uses the bit rate of one frame, and Ogg Vorbis uses the last page's position or, failing that,
 * an estimate. Whatever cannot be read gives an empty result, not an exception.
 */
#include "core/export/audio_duration_reader.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace zentrik {
namespace {

using std::chrono::milliseconds;

// The bytes at `position`, fewer at the end of the file.
QByteArray readAt(QFile &file, std::int64_t position, std::int64_t count) {
    // An empty array makes the callers' size checks fail, so a bad position needs no handling of
    // its own.
    if (position < 0 || !file.seek(position)) return {};
    return file.read(count);
}

// Goes through uint8_t because a signed char of 0xff would otherwise widen to 0xffffffff. The
// index is not checked here, so callers test the size first.
std::uint32_t byteAt(const QByteArray &bytes, qsizetype index) {
    return static_cast<std::uint8_t>(bytes[index]);
}

std::uint32_t u16le(const QByteArray &bytes, qsizetype at) {
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
}

// Least significant byte first: 44 AC 00 00 gives 0xAC44, which is 44100.
std::uint32_t u32le(const QByteArray &bytes, qsizetype at) {
    return u16le(bytes, at) | u16le(bytes, at + 2) << 16;
}

std::uint32_t u32be(const QByteArray &bytes, qsizetype at) {
    return byteAt(bytes, at) << 24 | byteAt(bytes, at + 1) << 16 | byteAt(bytes, at + 2) << 8 |
           byteAt(bytes, at + 3);
}

// The halves are held in 64 bits so that the shift by 32 is defined.
std::int64_t i64le(const QByteArray &bytes, qsizetype at) {
    const std::uint64_t low = u32le(bytes, at);
    const std::uint64_t high = u32le(bytes, at + 4);
    return static_cast<std::int64_t>(low | high << 32);
}

// False when the array is too short, so it can be used on a short read.
bool hasTag(const QByteArray &bytes, qsizetype at, std::string_view tag) {
    return bytes.size() >= at + static_cast<qsizetype>(tag.size()) &&
           std::string_view(bytes.constData() + at, tag.size()) == tag;
}

// Whole milliseconds, halves away from zero; none for a result that is not a
// finite number (a zero divisor, say).
std::optional<milliseconds> roundedMillis(double millis) {
    // The bound lies below the int64 maximum of about 9.22e18, so llround cannot overflow.
    if (!std::isfinite(millis) || std::fabs(millis) >= 9.0e18) return std::nullopt;
    return milliseconds(std::llround(millis));
}

// Layer III bit rates in kbit/s by bit-rate index (0 and 15 are invalid).
constexpr std::array<int, 15> kMpeg1Rates{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
// The same index means another rate here: index 9 is 80, against 128 in the table above.
constexpr std::array<int, 15> kMpeg2Rates{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

}  // namespace

// The path is taken by value so that the coroutine owns it. The extension is compared in lower
// case, so "A.WAV" is read as well.
QCoro::Task<std::optional<milliseconds>> AudioDurationReader::readDuration(std::string path) const {
    try {
        const QString name = QString::fromStdString(path);
        if (!QFileInfo(name).isFile()) co_return std::nullopt;
        const QString lower = name.toLower();
        Duration (*reader)(QFile &) = nullptr;
        if (lower.endsWith(".wav")) {
            reader = &_readWavDuration;
        } else if (lower.endsWith(".mp3")) {
            reader = &_readMp3Duration;
        } else if (lower.endsWith(".ogg")) {
            reader = &_readOggVorbisDuration;
        } else if (lower.endsWith(".flac")) {
            reader = &_readFlacDuration;
        } else {
            co_return std::nullopt;
        }
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) co_return std::nullopt;
        co_return reader(file);
    } catch (...) {
        co_return std::nullopt;
    }
}

AudioDurationReader::Duration AudioDurationReader::_readWavDuration(QFile &file) {
    const QByteArray header = readAt(file, 0, 44);
    if (header.size() < 44 || !hasTag(header, 0, "RIFF") || !hasTag(header, 8, "WAVE")) return std::nullopt;
    // The canonical layout's offsets; the format chunk is not looked for.
    const std::uint32_t channels = u16le(header, 22);
    const std::uint32_t sampleRate = u32le(header, 24);
    const std::uint32_t bitsPerSample = u16le(header, 34);
    if (channels == 0 || sampleRate == 0 || bitsPerSample == 0) return std::nullopt;

    std::int64_t position = 12;
    // Goes on only while more than the eight bytes of a chunk header remain.
    while (position < file.size() - 8) {
        const QByteArray chunk = readAt(file, position, 8);
        if (chunk.size() < 8) return std::nullopt;
        const std::int64_t size = u32le(chunk, 4);
        if (hasTag(chunk, 0, "data")) {
            // What the file holds: a size left at its maximum by a writer
            // that could not seek back (or a damaged one) claims hours.
            const std::int64_t held = std::min<std::int64_t>(size, file.size() - position - 8);
            // At 44100 Hz, 16 bits and two channels this is 176400, so 352800 bytes last 2000 ms.
            // Fewer than 8 bits give zero here, and roundedMillis then refuses the quotient.
            const double bytesPerSecond = static_cast<double>(channels) * sampleRate * (bitsPerSample / 8);
            return roundedMillis(static_cast<double>(held) * 1000.0 / bytesPerSecond);
        }
        // Chunks are padded to an even length: size 5 moves on 8 + 5 + 1 = 14 bytes. The step is
        // at least 8, so the loop ends.
        position += 8 + size + (size % 2);
    }
    return std::nullopt;
}

AudioDurationReader::Duration AudioDurationReader::_readMp3Duration(QFile &file) {
    const QByteArray head = readAt(file, 0, 10);
    if (head.size() < 10) return std::nullopt;
    std::int64_t audioStart = 0;
    if (hasTag(head, 0, "ID3")) {
        // A synch-safe size: seven bits per byte, most significant first.
        const std::int64_t tagSize = (byteAt(head, 6) & 0x7f) << 21 | (byteAt(head, 7) & 0x7f) << 14 |
                                     (byteAt(head, 8) & 0x7f) << 7 | (byteAt(head, 9) & 0x7f);
        // The stored size leaves out the ten-byte tag header. Size bytes 00 00 02 01 mean 2 * 128
        // + 1 = 257, so the audio starts at 267.
        audioStart = 10 + tagSize;
    }
    const QByteArray block = readAt(file, audioStart, 4096);
    qsizetype sync = -1;
    for (qsizetype i = 0; i + 1 < block.size(); ++i) {
        // A frame header starts with eleven set bits: all of the first byte and the top three of
        // the second.
        if (byteAt(block, i) == 0xff && (byteAt(block, i + 1) & 0xe0) == 0xe0) {
            sync = i;
            break;
        }
    }
    // The four bytes of the frame header must lie within the block, as the fields below are read
    // unchecked.
    if (sync < 0 || sync + 4 > block.size()) return std::nullopt;
    const std::uint32_t versionBits = (byteAt(block, sync + 1) >> 3) & 3;
    const std::uint32_t layerBits = (byteAt(block, sync + 1) >> 1) & 3;
    const std::uint32_t rateIndex = byteAt(block, sync + 2) >> 4;
    // Index 0 would make the divisor zero, and 15 lies past the end of the tables.
    if (rateIndex == 0 || rateIndex == 15) return std::nullopt;
    // Layer bits 1 mean Layer III; version bits 2 and 0 mean MPEG-2 and MPEG-2.5, which share a
    // rate table.
    const bool mpeg2Layer3 = layerBits == 1 && (versionBits == 2 || versionBits == 0);
    const int kbps = (mpeg2Layer3 ? kMpeg2Rates : kMpeg1Rates)[rateIndex];
    const double audioBytes = static_cast<double>(file.size() - audioStart);
    // Applies the first frame's rate to the whole file, so the result is an estimate when the rate
    // varies. 4,000,000 bytes at 128 kbit/s give 250,000 ms.
    return roundedMillis(audioBytes * 8.0 / (kbps * 1000.0) * 1000.0);
}

AudioDurationReader::Duration AudioDurationReader::_readOggVorbisDuration(QFile &file) {
    const QByteArray head = readAt(file, 0, 58);
    if (head.size() < 58 || !hasTag(head, 0, "OggS")) return std::nullopt;
    // The first packet follows the 27-byte page header and the segment table, whose length is in
    // byte 26.
    const QByteArray packet = readAt(file, 27 + byteAt(head, 26), 30);
    // Type 1 marks the identification packet. Sixteen bytes are needed because the sample rate
    // fills bytes 12 to 15.
    if (packet.size() < 16 || byteAt(packet, 0) != 1 || !hasTag(packet, 1, "vorbis")) return std::nullopt;
    const std::uint32_t sampleRate = u32le(packet, 12);
    if (sampleRate == 0) return std::nullopt;

    const std::int64_t length = file.size();
    // An Ogg page takes at most 27 + 255 + 255 * 255 = 65307 bytes, so this tail can hold a whole
    // last page.
    const std::int64_t tailLength = std::min<std::int64_t>(length, 65536);
    const QByteArray tail = readAt(file, length - tailLength, tailLength);
    // Searches backwards so that the first match is the page nearest the end.
    for (qsizetype page = tail.size() - 4; page >= 0; --page) {
        if (!hasTag(tail, page, "OggS")) continue;
        // The last page: its granule position counts the samples up to its end.
        if (tail.size() - page >= 14) {
            const std::int64_t granule = i64le(tail, page + 6);
            // A position of -1 means that no packet ends on the page; that and zero fall through
            // to the estimate.
            if (granule > 0) return roundedMillis(static_cast<double>(granule) * 1000.0 / sampleRate);
        }
        // Earlier pages are not tried, as their positions would give too short a time.
        break;
    }
    // An estimate at 128 kbit/s.
    return roundedMillis(static_cast<double>(length) * 8.0 / 128000.0 * 1000.0);
}

AudioDurationReader::Duration AudioDurationReader::_readFlacDuration(QFile &file) {
    const QByteArray head = readAt(file, 0, 42);
    // The top bit of byte 4 only flags the last metadata block, so it is masked off; type 0 is the
    // stream information block.
    if (head.size() < 42 || !hasTag(head, 0, "fLaC") || (byteAt(head, 4) & 0x7f) != 0) return std::nullopt;
    // The stream information block's body starts at byte 8.
    constexpr qsizetype body = 8;
    // The rate is 20 bits wide, across two and a half bytes: 0A C4 42 gives 40960 + 3136 + 4 =
    // 44100.
    const std::uint32_t sampleRate =
        byteAt(head, body + 10) << 12 | byteAt(head, body + 11) << 4 | byteAt(head, body + 12) >> 4;
    // The sample count has 36 bits, the top four in the low half of byte 13 of the body, so it is
    // widened before the shift.
    const std::uint64_t totalSamples = static_cast<std::uint64_t>(byteAt(head, body + 13) & 0x0f) << 32 |
                                       static_cast<std::uint64_t>(u32be(head, body + 14));
    // A total of zero means that the encoder did not know the length.
    if (sampleRate == 0 || totalSamples == 0) return std::nullopt;
    return roundedMillis(static_cast<double>(totalSamples) * 1000.0 / sampleRate);
}

}  // namespace zentrik
