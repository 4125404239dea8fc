/*
 * Checks that the playing time of WAV, MP3, Ogg and FLAC files is read from their headers and
 * size, without decoding any sound. The builders assemble just enough of each format for the
 * fields that matter and fill the rest with zeros. Each table row is written to a temporary folder
 * under its own name, because the extension takes part in choosing how the bytes are read, and the
 * result is compared in whole milliseconds.
 */
#include "core/export/audio_duration_reader.h"

#include "support/export_fakes.h"
#include "support/run_task.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using std::chrono::milliseconds;
using testing::littleEndian;
using testing::waveFile;

QByteArray zeros(qsizetype count) {
    return QByteArray(count, '\0');
}

// An MP3 file: an optional ID3 tag of `tagBytes` after its 10-byte header,
// then a frame header and filler up to `audioBytes`.
QByteArray mp3File(std::uint8_t versionAndLayer, std::uint8_t rateByte, qsizetype audioBytes,
                   qsizetype tagBytes = 0, qsizetype junkBeforeSync = 0) {
    QByteArray file;
    // The tag's size is stored in four bytes of seven bits each and leaves out the 10-byte header.
    // 4086 becomes 00 00 1f 76 (31 * 128 + 118), so the audio starts at byte 4096.
    if (tagBytes > 0) {
        file = "ID3" + QByteArray("\x03\x00\x00", 3);
        for (int shift : {21, 14, 7, 0}) file.append(static_cast<char>((tagBytes >> shift) & 0x7f));
        file += zeros(tagBytes);
    }
    // Junk and the four header bytes count towards audioBytes, which must be at least their sum;
    // the tag comes on top. With 4095 junk bytes the sync pair starts at offset 4095, and that row
    // expects no duration.
    QByteArray audio = zeros(junkBeforeSync) + QByteArray("\xff", 1) + static_cast<char>(versionAndLayer) +
                       static_cast<char>(rateByte) + QByteArray(1, '\0');
    audio += zeros(audioBytes - audio.size());
    return file + audio;
}

// An Ogg Vorbis file whose last page has `granule`, `totalBytes` long.
QByteArray oggFile(std::int64_t granule, std::uint32_t sampleRate, qsizetype totalBytes) {
    QByteArray first = "OggS" + zeros(22) + QByteArray(1, '\x01') + QByteArray(1, '\x1e');
    first += QByteArray(1, '\x01') + "vorbis" + littleEndian(0, 4) + QByteArray(1, '\x02') +
             littleEndian(sampleRate, 4) + zeros(15);
    // The granule is the sample position at the end of the page: 441,000 at 44,100 Hz is 10 s. The
    // cast turns -1 into all one bits, the mark for an unknown position; that row expects 16,000
    // bytes to count as 1 s instead.
    const QByteArray last =
        "OggS" + zeros(2) + littleEndian(static_cast<std::uint64_t>(granule), 8) + zeros(20);
    return first + zeros(totalBytes - first.size() - last.size()) + last;
}

QByteArray flacFile(std::uint32_t sampleRate, std::uint64_t totalSamples, std::uint8_t blockType = 0) {
    QByteArray body = zeros(34);
    // The rate takes 20 bits and the sample total 36 bits, both high bits first. 44100 is 0xAC44,
    // so these three bytes become 0a c4 40; the total then starts in the low half of byte 13.
    body[10] = static_cast<char>(sampleRate >> 12);
    body[11] = static_cast<char>(sampleRate >> 4);
    body[12] = static_cast<char>((sampleRate & 0x0f) << 4);
    body[13] = static_cast<char>((totalSamples >> 32) & 0x0f);
    for (int i = 0; i < 4; ++i) body[14 + i] = static_cast<char>(totalSamples >> (24 - 8 * i));
    // The high bit marks the last metadata block, the low bits give its type, and the three bytes
    // after it give the length 0x22, which is the 34 bytes of body.
    return "fLaC" + QByteArray(1, static_cast<char>(0x80 | blockType)) + QByteArray("\x00\x00\x22", 3) +
           body + zeros(100);
}

TEST(AudioDurationReaderTest, ReadsDurationsFromHeaders) {
    const QTemporaryDir folder;
    // Stereo 16-bit sound at 44,100 Hz takes 44,100 * 2 * 2 = 176,400 bytes a second.
    const QByteArray oneSecond = zeros(176400);
    const struct {
        const char *name;
        QByteArray bytes;
        std::optional<milliseconds> duration;
    } cases[] = {
        {"a.wav", waveFile(2, 44100, 16, oneSecond), milliseconds(1000)},
        {"upper.WAV", waveFile(2, 44100, 16, oneSecond), milliseconds(1000)},
        {"list.wav", waveFile(2, 44100, 16, oneSecond, "LIST" + littleEndian(3, 4) + "abc" + zeros(1)),
         milliseconds(1000)},
        {"rounded.wav", waveFile(1, 8000, 8, zeros(12)), milliseconds(2)},
        // A data size left at its maximum (as streaming writers do): the
        // bytes present count, not the 24,347,887 ms the header claims.
        {"streamed.wav",
         [&] {
             // In the plain 44-byte header the data size sits at offset 40. 1000 bytes at 176,400
             // a second are 5.67 ms, which rounds to 6.
             QByteArray bytes = waveFile(2, 44100, 16, zeros(1000));
             return bytes.replace(40, 4, littleEndian(0xffffffff, 4));
         }(),
         milliseconds(6)},
        {"four-bit.wav", waveFile(1, 8000, 4, zeros(100)), std::nullopt},
        {"zero-channels.wav", waveFile(0, 8000, 16, zeros(100)), std::nullopt},
        {"no-data.wav", waveFile(2, 44100, 16, {}).left(36) + "junk" + littleEndian(4, 4) + "abcd",
         std::nullopt},
        {"short.wav", zeros(40), std::nullopt},
        {"a.wave", waveFile(2, 44100, 16, oneSecond), std::nullopt},
        {"noextension", waveFile(2, 44100, 16, oneSecond), std::nullopt},
        {"cbr.mp3", mp3File(0xfb, 0x90, 1'600'000), milliseconds(100'000)},
        {"tagged.mp3", mp3File(0xfb, 0x90, 1'600'000, 4086), milliseconds(100'000)},
        {"mpeg2.mp3", mp3File(0xf3, 0x90, 800'000), milliseconds(80'000)},
        {"no-sync.mp3", mp3File(0xfb, 0x90, 10'000, 0, 4095), std::nullopt},
        {"bad-rate.mp3", mp3File(0xfb, 0xf0, 10'000), std::nullopt},
        {"last-page.ogg", oggFile(441'000, 44100, 4000), milliseconds(10'000)},
        {"unknown-granule.ogg", oggFile(-1, 44100, 16'000), milliseconds(1000)},
        {"not-vorbis.ogg", "OggS" + zeros(100), std::nullopt},
        {"stream.flac", flacFile(44100, 4'410'000), milliseconds(100'000)},
        {"unknown-total.flac", flacFile(44100, 0), std::nullopt},
        {"not-streaminfo.flac", flacFile(44100, 4'410'000, 4), std::nullopt},
    };
    const AudioDurationReader reader;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(c.name);
        testing::writeFile(path, c.bytes);
        EXPECT_EQ(testing::runTask(reader.readDuration(path.toStdString())), c.duration);
    }
}

TEST(AudioDurationReaderTest, MissingFilesAndFoldersHaveNone) {
    const QTemporaryDir folder;
    // The folder has an extension that would be accepted, so the name alone must not be enough.
    QDir(folder.path()).mkdir("folder.wav");
    const AudioDurationReader reader;
    EXPECT_EQ(testing::runTask(reader.readDuration(folder.filePath("folder.wav").toStdString())),
              std::nullopt);
    EXPECT_EQ(testing::runTask(reader.readDuration(folder.filePath("missing.mp3").toStdString())),
              std::nullopt);
}

}  // namespace
}  // namespace zentrik
