/*
 * Decodes audio whole, in blocks and from memory, and checks what comes out by measuring it. The
 * parameterised tests let ffmpeg encode the same one-second sine in each format of the table, then
 * compare length, shape and pitch, or the exact samples where no resampling takes part. Further
 * tests feed in text, damaged headers and missing files, or replace ffmpeg with small shell
 * scripts to bring about hangs and failures. The last one checks the points drawn for a waveform.
 * A real ffmpeg must be on the path.
 */
#include "mixer/decoder.h"

#include "mixer/audio_file_reader.h"

#include "mixer/error.h"

#include "support/fake_ffmpeg_on_path.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>

namespace zt::mixer {
namespace {

struct Fixture {
    // Also the file name, whose extension tells ffmpeg which container to write.
    std::string name;
    QStringList encode;  // ffmpeg output options
    int sampleRate;
    int toleranceFrames;  // encoder delay and padding that may survive decoding
};

// GoogleTest finds this function through the type's namespace; without it a failing test would
// show the parameter as raw bytes.
void PrintTo(const Fixture &fixture, std::ostream *out) {
    *out << fixture.name;
}

float peakOf(const std::vector<float> &samples) {
    float peak = 0.0f;
    for (const float sample : samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

class DecodingTest : public ::testing::TestWithParam<Fixture> {
public:
    static void SetUpTestSuite() { ASSERT_TRUE(folder().isValid()); }

    // Created at first use and removed at exit. This lets a plain TEST call make() too, although
    // SetUpTestSuite does not run for it.
    static QTemporaryDir &folder() {
        static QTemporaryDir dir;
        return dir;
    }

    // One second of a 441 Hz sine in two channels, encoded by ffmpeg.
    static std::string make(const Fixture &fixture) {
        // Tests of the same fixture write to the same path again, so -y must let ffmpeg overwrite
        // it, and -nostdin keeps it from waiting for input.
        const QString path = folder().filePath(QString::fromStdString(fixture.name));
        QStringList arguments{
            "-nostdin", "-v",
            "error",    "-y",
            "-f",       "lavfi",
            "-i",       QString("sine=frequency=441:sample_rate=%1:duration=1").arg(fixture.sampleRate),
            "-ac",      "2"};
        // ffmpeg applies options to the next file named, so the encoding options have to stand
        // between the input and the output path.
        arguments << fixture.encode << path;
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", arguments);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
        // functions.
        EXPECT_TRUE(ffmpeg.waitForFinished(-1));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        return path.toStdString();
    }
};

// Checks a decoded one-second 441 Hz sine made stereo at 44.1 kHz: its
// length, both channels alike, the shape (RMS of a sine) and the pitch.
void expectSine(const SampleBuffer &buffer, int toleranceFrames) {
    EXPECT_NEAR(static_cast<double>(buffer.frames()), 44100.0, toleranceFrames);
    const double peak = peakOf(buffer.samples);
    // The later checks divide by the peak or compare with a quarter of it, which would mean
    // nothing for silence.
    EXPECT_GT(peak, 0.05);
    double squares = 0.0;
    int crossings = 0;  // with hysteresis, so that codec noise near silence does not count
    int side = 0;
    for (std::int64_t frame = 0; frame < buffer.frames(); ++frame) {
        // Samples are interleaved: frame n has its left sample at 2n and its right one at 2n + 1.
        const float left = buffer.samples[2 * frame];
        ASSERT_NEAR(left, buffer.samples[2 * frame + 1], 1e-3f);
        squares += static_cast<double>(left) * left;
        // Within a quarter of the peak the old side is kept. With a peak of 0.1 the samples 0.03,
        // 0.01, -0.01 stay on side 1, and only one below -0.025 changes sides.
        const int now = left > peak / 4 ? 1 : left < -peak / 4 ? -1 : side;
        // Side 0 means that nothing loud enough has come yet, so the first rise is not counted as
        // a crossing.
        if (side != 0 && now != side) ++crossings;
        side = now;
    }
    const double rms = std::sqrt(squares / static_cast<double>(buffer.frames()));
    // Dividing by the peak makes the check independent of volume: a sine gives about 0.707, a
    // square wave would give 1.
    EXPECT_NEAR(rms / peak, 1.0 / std::sqrt(2.0), 0.05);
    // 441 periods have 882 half waves, and between them lie 881 crossings.
    EXPECT_NEAR(crossings, 881, 4);
}

TEST_P(DecodingTest, DecodesFromFileAndFromMemory) {
    const auto path = make(GetParam());
    const DecodedAudio fromFile = decodeFile(path);
    EXPECT_EQ(fromFile.channels, 2);
    // Decoding keeps the rate of the file; toSampleBuffer does the conversion to 44.1 kHz.
    EXPECT_EQ(fromFile.sampleRate, GetParam().sampleRate);
    expectSine(toSampleBuffer(fromFile, 44100), GetParam().toleranceFrames);

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // No file name is passed here, so the format has to be recognised from the bytes alone.
    expectSine(toSampleBuffer(decodeBytes(file.readAll()), 44100), GetParam().toleranceFrames);

    EXPECT_NO_THROW(checkAudioFile(path));
}

// Everything a reader delivers, `blockFrames` at a time.
std::vector<float> readAll(AudioFileReader &reader, std::int64_t blockFrames) {
    std::vector<float> samples;
    std::vector<float> block(static_cast<std::size_t>(blockFrames * reader.channels()));
    // A read of 0 frames ends the loop. The last block may be short, so just the samples delivered
    // are copied: frames times channels.
    while (const std::int64_t got = reader.read(block.data(), blockFrames))
        samples.insert(samples.end(), block.begin(), block.begin() + got * reader.channels());
    return samples;
}

TEST_P(DecodingTest, StreamsTheSameAudioInBlocks) {
    const auto path = make(GetParam());
    const auto source = AudioFileSource::open(path);
    EXPECT_EQ(source->channels(), 2);
    EXPECT_EQ(source->sampleRate(), GetParam().sampleRate);
    // The length is given in frames of the rate asked for, before anything is read: 48000 stored
    // frames count as about 44100.
    EXPECT_NEAR(static_cast<double>(source->framesAt(44100)), 44100.0, GetParam().toleranceFrames + 1);

    // An odd block size, so that blocks and the decoder's own chunks never align.
    const SampleBuffer whole = toSampleBuffer(decodeFile(path), 44100);
    SampleBuffer streamed{readAll(*source->reader(44100), 1000)};
    expectSine(streamed, GetParam().toleranceFrames);
    // Without a change of rate, streaming must give exactly the samples of the whole decode. The
    // 48 kHz file is held to the sine check only.
    if (GetParam().sampleRate == 44100) {
        EXPECT_EQ(streamed.samples, whole.samples);
    }

    // This reader skips the conversion, so even the 48 kHz file must match its plain decode sample
    // for sample.
    const auto stored = source->readerAsStored();
    EXPECT_EQ(stored->channels(), 2);
    EXPECT_EQ(stored->sampleRate(), GetParam().sampleRate);
    EXPECT_EQ(readAll(*stored, 4096), decodeFile(path).samples);
}

TEST_P(DecodingTest, ASeekGoesOnFromThatFrame) {
    const auto source = AudioFileSource::open(make(GetParam()));
    const auto reader = source->reader(44100);
    const std::vector<float> all = readAll(*reader, 4096);
    // The reader has just run to its end, so this also shows that a finished reader can be used
    // again. Positions count frames: 30000 stereo frames are 60000 samples into the full result.
    reader->seek(30000);
    const std::vector<float> tail = readAll(*reader, 777);
    if (GetParam().sampleRate == 44100) {
        EXPECT_EQ(tail, std::vector<float>(all.begin() + 60000, all.end()));
    } else {
        // The resampler starts afresh: the same sine, a frame or two apart at most.
        EXPECT_NEAR(static_cast<double>(tail.size()), static_cast<double>(all.size() - 60000), 8.0);
    }
    // Seeking far past the end is no error; the next read simply reports 0 frames.
    reader->seek(10'000'000);
    float sample = 0;
    EXPECT_EQ(reader->read(&sample, 1), 0);
}

// Lossless files at 44.1 kHz must have the exact length, and the change of rate may cost two
// frames. The MP3 and AAC tolerances are one codec frame each, 1152 and 1024 samples.
INSTANTIATE_TEST_SUITE_P(Formats, DecodingTest,
                         ::testing::Values(Fixture{"pcm16.wav", {"-c:a", "pcm_s16le"}, 44100, 0},
                                           Fixture{"pcm24.wav", {"-c:a", "pcm_s24le"}, 44100, 0},
                                           Fixture{"rate48k.wav", {"-c:a", "pcm_s16le"}, 48000, 2},
                                           Fixture{"lossless.flac", {"-c:a", "flac"}, 44100, 0},
                                           Fixture{"vorbis.ogg", {"-c:a", "libvorbis"}, 44100, 0},
                                           Fixture{"lame.mp3", {"-c:a", "libmp3lame"}, 44100, 1152},
                                           Fixture{"aac.m4a", {"-c:a", "aac"}, 44100, 1024}),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             // Test names may hold only letters, digits and underscores, so
                             // pcm16.wav becomes pcm16_wav.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(DecodingErrorTest, MissingFileIsRefused) {
    try {
        decodeFile("/nonexistent/song.wav");
        // Returns from the test when the call did not throw; the catch below is there to check the
        // text as well as the type.
        FAIL() << "decoded a missing file";
    } catch (const Error &error) {
        EXPECT_STREQ(error.what(), "Audio file not found: /nonexistent/song.wav");
    }
}

TEST(DecodingErrorTest, GarbageIsRefused) {
    EXPECT_THROW(decodeBytes(QByteArray("this is not audio at all, only text")), Error);
}

TEST(DecodingErrorTest, UndecodableMp4BytesAreRefusedAndLeaveNoTemporaryFiles) {
    QTemporaryDir temporary;
    const QByteArray previous = qgetenv("TMPDIR");
    // Temporary files go where TMPDIR points, so with a folder of the test's own, anything left
    // behind shows up in the emptiness check at the end.
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    QByteArray broken(64, '\0');
    // An MP4 file has the type of its first box at offset 4, so these bytes pass for MP4 although
    // there is nothing in them to decode.
    broken.replace(4, 4, "ftyp");
    EXPECT_THROW(decodeBytes(broken), Error);
    qputenv("TMPDIR", previous);
    EXPECT_TRUE(QDir(temporary.path()).isEmpty());
}

// Turns the outcome into one string that a test can compare. An unexpected success gives
// "decoded", which then shows up as a mismatch.
std::string decodeFailure(const QByteArray &bytes, const DecodeOptions &options = {}) {
    try {
        decodeBytes(bytes, options);
    } catch (const Error &error) {
        return error.what();
    }
    return "decoded";
}

// Input that decodeBytes hands on to ffmpeg, as the messages expected in the ffmpeg tests show.
QByteArray mp4Head() {
    QByteArray bytes(64, '\0');
    return bytes.replace(4, 4, "ftyp");
}

TEST(DecodingErrorTest, AFileCheckRefusesWhatADecodeWouldRefuse) {
    QTemporaryDir folder;
    const auto fileOf = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The path is worked out first, then the QFile is destroyed, which closes it and writes
        // out its data before the caller uses the path.
        return folder.filePath(name).toStdString();
    };
    for (const std::string &path :
         {fileOf("notes.wav", "Set list for Friday: intro, verse, chorus."), fileOf("broken.m4a", mp4Head()),
          folder.filePath("missing.wav").toStdString()}) {
        try {
            checkAudioFile(path);
            ADD_FAILURE() << path;
        } catch (const Error &error) {
            // Two texts are allowed because the absent file is reported differently from the
            // undecodable ones.
            EXPECT_TRUE(std::string(error.what()).starts_with("Could not decode audio: ") ||
                        std::string(error.what()) == "Audio file not found: " + path)
                << error.what();
        }
    }
}

TEST(FfmpegDecodingTest, AnFfmpegThatHangsIsStoppedAtItsTimeLimitOrWhenCancelled) {
    // exec: the kill reaches the sleeping program itself.
    const zentrik::testing::FakeFfmpegOnPath hanging;
    hanging.install("exec /bin/sleep 600");
    EXPECT_EQ(decodeFailure(mp4Head(), {.ffmpegTimeLimit = std::chrono::milliseconds(300), .cancelled = {}}),
              "Could not decode audio: ffmpeg did not finish within 300 ms and was stopped.");
    // The third poll answers true, so the callback must be asked again and again while ffmpeg
    // runs, not just once before it starts.
    int polls = 0;
    EXPECT_EQ(
        decodeFailure(mp4Head(), {.ffmpegTimeLimit = std::nullopt, .cancelled = [&] { return ++polls > 2; }}),
        "Could not decode audio: cancelled while ffmpeg was decoding.");
    // The limit grows with the size of the input, from 20 seconds for nothing to 60 for 10 MiB, so
    // that long files get more time.
    EXPECT_EQ(ffmpegTimeLimit(0), std::chrono::seconds(20));
    EXPECT_EQ(ffmpegTimeLimit(10 * 1024 * 1024), std::chrono::seconds(60));
}

TEST(FfmpegDecodingTest, AFailureReportsFfmpegsLastLineOrItsExitCode) {
    const zentrik::testing::FakeFfmpegOnPath ffmpeg;
    // Of the two lines on the error stream the last one is quoted. The second script prints
    // nothing, so its exit code has to do.
    ffmpeg.install("echo 'first problem' >&2; echo '/x/in.m4a: Invalid data found' >&2; exit 1");
    EXPECT_EQ(decodeFailure(mp4Head()),
              "Could not decode audio: ffmpeg failed: /x/in.m4a: Invalid data found");
    ffmpeg.install("exit 3");
    EXPECT_EQ(decodeFailure(mp4Head()), "Could not decode audio: ffmpeg failed with exit code 3.");
}

// Writes the low bytes of a value in either order: 30000 is 0x7530, so two bytes give 75 30 in
// big-endian order and 30 75 otherwise. At most 4 bytes may be asked for, as shifting a 32-bit
// value by 32 or more is undefined.
QByteArray number(std::uint32_t value, int bytes, bool bigEndian) {
    QByteArray encoded(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        encoded[bigEndian ? bytes - 1 - i : i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return encoded;
}

// The bytes with a value written at an offset into the payload of a chunk.
QByteArray patched(QByteArray bytes, const char *chunk, int offset, const QByteArray &value) {
    // A chunk starts with a four-byte name and a four-byte size, so its payload begins 8 bytes
    // after the name. With "fmt " at byte 12, offset 2 is byte 22, the channel count. The value
    // replaces as many bytes as it has, so nothing else moves.
    const auto at = bytes.indexOf(chunk);
    EXPECT_GT(at, 0) << chunk;
    bytes.replace(at + 8 + offset, value.size(), value);
    return bytes;
}

// The highest memory use of the process so far, which never falls again; Linux gives it in KiB.
// The difference of two calls therefore also covers memory that was freed in between.
long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(DecodingErrorTest, DamagedHeadersAreDecoderErrorsWithinBoundedMemory) {
    const auto bytesOf = [](const std::string &path) {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray wav = bytesOf(DecodingTest::make({"header.wav", {"-c:a", "pcm_s16le"}, 44100, 0}));
    // AIFF stores its rate as an 80-bit float with the exponent in the first two bytes. Patching
    // only those keeps the fraction of 44100, about 1.346, so 0x401f means 2^32 times 1.346,
    // roughly 5.8 GHz.
    const QByteArray aiff = bytesOf(DecodingTest::make({"header.aiff", {"-c:a", "pcm_s16be"}, 44100, 0}));
    // None: a decoder error; else the frames that the data really holds.
    const struct {
        const char *name;
        QByteArray bytes;
        std::optional<std::int64_t> frames;
    } cases[] = {
        {"WAV with 60000 channels", patched(wav, "fmt ", 2, number(60000, 2, false)), std::nullopt},
        {"WAV at 1 Hz", patched(wav, "fmt ", 4, number(1, 4, false)), std::nullopt},
        {"WAV at 4 GHz", patched(wav, "fmt ", 4, number(0xfffffff0, 4, false)), std::nullopt},
        {"AIFF claiming 2^31 frames", patched(aiff, "COMM", 2, number(0x7fffffff, 4, true)), 44100},
        {"AIFF with 30000 channels", patched(aiff, "COMM", 0, number(30000, 2, true)), std::nullopt},
        {"AIFF at about 1 Hz", patched(aiff, "COMM", 8, number(0x4000, 2, true)), std::nullopt},
        {"AIFF at about 6 GHz", patched(aiff, "COMM", 8, number(0x401f, 2, true)), std::nullopt},
    };
    QTemporaryDir folder;
    // Taken after the intact files are loaded, so that they do not count towards the growth.
    const long before = peakResidentKiB();
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = folder.filePath("damaged");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test.bytes);
        // The bytes must be on disk before decodeFile opens the same path.
        file.close();
        for (const auto &decode : std::initializer_list<std::function<DecodedAudio()>>{
                 [&] { return decodeBytes(test.bytes); }, [&] { return decodeFile(path.toStdString()); }}) {
            if (test.frames) {
                // The claimed count is 2^31 - 1, but the data holds one second, and that is what
                // must come out.
                EXPECT_EQ(toSampleBuffer(decode(), 44100).frames(), *test.frames);
            } else {
                // The refusal may come from the decoding or from the conversion; both lie inside
                // the checked expression.
                EXPECT_THROW(toSampleBuffer(decode(), 44100), Error);
            }
        }
    }
    // The files are 88 KB; one damaged header once asked for 7.4 GB.
    EXPECT_LT(peakResidentKiB() - before, 64 * 1024);
}

TEST(WaveformTest, AveragedPointsAreMeanAbsoluteValues) {
    QTemporaryDir folder;
    const QString path = folder.filePath("sine.wav");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i", "sine=frequency=441:duration=1",
                            "-c:a", "pcm_f32le", path});
    ASSERT_TRUE(ffmpeg.waitForFinished(-1));
    const std::string file = path.toStdString();

    // Each point spans 100 frames, one whole period: the mean of |sin| is
    // 2/pi of its peak (a plain mean would be 0).
    const std::vector<float> samples = decodeFile(file).samples;
    // The measured peak is the yardstick, so the test does not depend on how loud ffmpeg makes its
    // sine.
    const double peak = peakOf(samples);
    const auto points = readSamples(file, 441, 0.0, -1.0, true);
    ASSERT_EQ(points.size(), 441u);
    for (const float point : points) EXPECT_NEAR(point, peak * 2.0 / std::numbers::pi, 1e-3);

    // More points than frames: neighbours share a frame, each the frame's own value.
    const auto dense = readSamples(file, 48000, 0.0, -1.0, true);
    ASSERT_EQ(dense.size(), 48000u);
    // Point 47999 of 48000 falls on frame 47999 * 44100 / 48000 = 44099.08, so on 44099, the last
    // one.
    EXPECT_FLOAT_EQ(dense[47999], std::fabs(samples.back()));
    const auto plain = readSamples(file, 4, 0.0, -1.0, false);
    EXPECT_FLOAT_EQ(plain[0], 0.0f);  // the sine starts at zero
    // Four points over 44100 frames lie 11025 apart, and without averaging a point is the sample
    // found there.
    EXPECT_FLOAT_EQ(plain[1], samples[11025]);
    // Silence fills all the points asked for; the result is neither shorter nor an error.
    const auto tail = readSamples(file, 10, 2.0, -1.0, true);  // starts past the end
    EXPECT_EQ(tail, std::vector<float>(10, 0.0f));
    EXPECT_THROW(readSamples("/nowhere/track.wav", 10, 0.0, -1.0, true), Error);
}

}  // namespace
}  // namespace zt::mixer
