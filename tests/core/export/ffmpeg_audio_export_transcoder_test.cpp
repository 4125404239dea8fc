/*
 * Drives the MP3 transcoder with a fake ffmpeg client and a clock that stands still, so the checks
 * cover the command, the files around it and the stream's values or error, not real encoding. A
 * test sets the fake's statistics, result or output bytes first, then drains the stream through
 * the fixture, and afterwards looks at the recorded commands and at two separate places: the
 * scratch temp folder that holds the work folder, and the output folder beside it. Both must be
 * clean of leftovers on success, failure and cancellation alike. The last two tests check command
 * quoting and failure texts without a run.
 */
#include "core/export/ffmpeg_audio_export_transcoder.h"
#include "mixer/audio_file_reader.h"
#include "support/export_fakes.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/small_filesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using testing::DrainedStream;
using testing::runTask;

class FfmpegAudioExportTranscoderTest : public ::testing::Test {
protected:
    // 4 s of quiet stereo.
    static RenderedAudioBuffer buffer(microseconds duration = microseconds(4'000'000)) {
        // Multiplying before dividing keeps the integer arithmetic exact: 4'000'000 * 44100 /
        // 1'000'000 gives 176400 frames. A zero duration gives a clip without frames.
        const auto frames = duration.count() * 44100 / 1'000'000;
        return OfflinePcmAudioRenderer::render(ResolvedExportProject(
            SongExportSource{"song"}, duration,
            {ExportAudioEvent(microseconds::zero(), testing::constantClip(frames, 0.25f), 1.0)}, {}));
    }

    std::string outputPath() const { return temp.besidePath("out/deeper/song.mp3").toStdString(); }

    // Runs one export to its end and returns every value plus the error, if there was one. The
    // transcoder is a temporary that lives until runTask returns, so it outlasts the draining of
    // its stream.
    DrainedStream transcode(RenderedAudioBuffer input, std::string path = {}) {
        if (path.empty()) path = outputPath();
        return runTask(testing::drain(FfmpegAudioExportTranscoder(ffmpeg, {}, timers)
                                          .transcodeToMp3(std::move(input), path, ExportCancellation())));
    }

    // Hidden files are listed because the partial file's name starts with a dot; without that flag
    // a leftover would go unnoticed. A folder that does not exist gives an empty list too, so an
    // empty result does not prove that the folder was made.
    QStringList outputFolderEntries() const {
        return QDir(temp.besidePath("out/deeper")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    testing::ScratchTempDir temp;
    testing::FakeFfmpegClient ffmpeg;
    // Never advanced: the WAV file's writing reports nothing.
    std::shared_ptr<testing::FakeClock> timers = std::make_shared<testing::FakeClock>();
};

TEST_F(FfmpegAudioExportTranscoderTest, EncodesAWaveFileFromItsWorkFolderIntoThePlace) {
    std::vector<std::string> arguments;
    qint64 waveSize = -1;
    // The size has to be read inside the hook, while the run is under way: the work folder is
    // removed before the stream ends.
    ffmpeg.beforeRun = [&](const std::vector<std::string> &given) {
        arguments = given;
        waveSize = QFileInfo(QString::fromStdString(given.at(2))).size();
    };
    const testing::LogCapture capture;
    const auto drained = transcode(buffer());
    EXPECT_FALSE(drained.error);
    // With no statistics set there is no intermediate progress, only the closing 1.0.
    EXPECT_EQ(drained.values, std::vector{1.0});

    // Fatal on a mismatch, because the checks below index up to element 8.
    ASSERT_EQ(arguments.size(), 9u);
    const QFileInfo input(QString::fromStdString(arguments[2]));
    EXPECT_EQ(input.fileName(), "input.wav");
    EXPECT_TRUE(input.dir().dirName().startsWith("zentrik_export_"));
    EXPECT_EQ(input.dir().absolutePath(), QDir(temp.path()).absoluteFilePath(input.dir().dirName()));
    // Header plus 4 s of 44100 frames with 2 channels of 2 bytes each: 44 + 705600 = 705644, the
    // byte count that the log line below repeats. The samples in that line count both channels:
    // 176400 * 2 = 352800.
    EXPECT_EQ(waveSize, 44 + 4 * 44100 * 2 * 2);
    // The target given to ffmpeg is a hidden name beside song.mp3, not song.mp3 itself, so a run
    // that fails midway cannot damage an earlier export. The .mp3 ending matters because ffmpeg
    // picks the container format from the extension.
    const QFileInfo partial(QString::fromStdString(arguments[8]));
    EXPECT_EQ(partial.absolutePath(), temp.besidePath("out/deeper"));
    EXPECT_TRUE(partial.fileName().startsWith(".zentrik_mp3_"));
    EXPECT_TRUE(partial.fileName().endsWith(".mp3"));
    // Elements 2 and 8 are left out here since their names differ from run to run; they are
    // checked by folder, prefix and suffix above.
    EXPECT_EQ((std::vector<std::string>{arguments[0], arguments[1], arguments[3], arguments[4], arguments[5],
                                        arguments[6], arguments[7]}),
              (std::vector<std::string>{"-y", "-i", "-vn", "-codec:a", "libmp3lame", "-b:a", "192000"}));

    // The MP3 is in place; the work folder and the partial file are gone.
    EXPECT_EQ(outputFolderEntries(), QStringList{"song.mp3"});
    EXPECT_TRUE(temp.entries().isEmpty());
    const auto messages = testing::messagesOf(capture, "FfmpegAudioExportTranscoder");
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0],
              "WAV written: " + arguments[2] + " (705644 bytes, duration=4000ms, samples=352800)");
    EXPECT_EQ(messages[1], "FFmpeg command: -y -i \"" + arguments[2] +
                               "\" -vn -codec:a libmp3lame -b:a 192000 \"" + arguments[8] + "\"");
    EXPECT_EQ(messages[2], "FFmpeg success: output exists=true, size=12 bytes");
}

TEST_F(FfmpegAudioExportTranscoderTest, ProgressRisesBelowOneUntilTheFileIsInPlace) {
    // A position t of the 4 s maps to 0.1 + 0.9 * t / 4 s: 1000 ms gives 0.325 and 3000 ms gives
    // 0.775. The repeated 1000 ms and the step back to 500 ms yield nothing, as values may only
    // rise. 4000 ms and 6000 ms would reach 1.0 or more, so they are held back; the single 1.0
    // comes from the finished file. The same statistics stay set for the second, zero-length run.
    ffmpeg.statistics = {milliseconds(0),   milliseconds(1000), milliseconds(1000), milliseconds(3000),
                         milliseconds(500), milliseconds(4000), milliseconds(6000)};
    // The WAV file takes the first tenth, ffmpeg the rest.
    EXPECT_EQ(transcode(buffer()).values, (std::vector{0.1, 0.325, 0.775, 1.0}));
    // Without a duration there is nothing to measure against.
    EXPECT_EQ(transcode(buffer(microseconds::zero())).values, std::vector{1.0});
}

TEST_F(FfmpegAudioExportTranscoderTest, OutcomesOtherThanAWrittenFileAreErrors) {
    const struct {
        const char *label;
        FfmpegTranscodeResult result;
        // Without a value the fake leaves no output file, while an empty array makes a file of
        // zero bytes; the two lead to different messages.
        std::optional<QByteArray> written;
        std::string message;
    } cases[] = {
        {"failure with output and trace", FfmpegTranscodeFailure{.output = "  x \n", .failStackTrace = " y"},
         std::nullopt, "FFmpeg MP3 export failed: x | y"},
        {"failure without texts", FfmpegTranscodeFailure{.output = " ", .failStackTrace = std::nullopt},
         std::nullopt, "FFmpeg MP3 export failed."},
        {"cancelled run", FfmpegTranscodeCancelled{}, std::nullopt, "MP3 export was cancelled."},
        {"success without a file", FfmpegTranscodeSuccess{}, std::nullopt,
         "FFmpeg reported success but output file is missing at " + outputPath()},
        {"success with an empty file", FfmpegTranscodeSuccess{}, QByteArray(),
         "FFmpeg reported success but output file is empty at " + outputPath()},
    };
    // The earlier export is written once and must survive all the cases in turn, so damage done by
    // one case would also show in the later ones.
    QDir().mkpath(temp.besidePath("out/deeper"));
    QFile earlier(QString::fromStdString(outputPath()));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier export");
    earlier.close();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ffmpeg.result = c.result;
        ffmpeg.outputBytes = c.written;
        const auto drained = transcode(buffer());
        // No progress was reported by the fake, and a failed run must not send the closing 1.0
        // either.
        EXPECT_TRUE(drained.values.empty());
        EXPECT_EQ(testing::errorTextOf(drained), "Bad state: " + c.message);
        EXPECT_TRUE(temp.entries().isEmpty());
        // A failed run leaves the file that was there whole, and no partial file.
        EXPECT_EQ(outputFolderEntries(), QStringList{"song.mp3"});
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), "earlier export");
        // The same QFile is opened again in the next round, and opening a device that is still
        // open fails.
        earlier.close();
    }
}

TEST_F(FfmpegAudioExportTranscoderTest, ABackingTrackGoneBeforeItsMixStopsBeforeFfmpeg) {
    const QString track = temp.besidePath("track.wav");
    // 44100 * 4 zero bytes are one second of 16-bit stereo. Placed at 0.5 s it lies wholly inside
    // the 2 s project, so the mix cannot avoid reading it.
    testing::writeFile(track, testing::waveFile(2, 44100, 16, QByteArray(44100 * 4, '\0')));
    const auto clip = ExportAudioClip::streamed(zt::mixer::AudioFileSource::open(track.toStdString()));
    const RenderedAudioBuffer mix = OfflinePcmAudioRenderer::render(
        ResolvedExportProject(SongExportSource{"song"}, microseconds(2'000'000),
                              {ExportAudioEvent(microseconds(500'000), clip, 1.0)}, {}));
    // Removed after rendering succeeded: a streamed clip's samples are read only while the
    // transcoder mixes them into the WAV file, and that is where the error must come from.
    ASSERT_TRUE(QFile::remove(track));
    const auto drained = transcode(mix);
    EXPECT_TRUE(testing::errorTextOf(drained).starts_with("Bad state: Could not read linked audio: "))
        << testing::errorTextOf(drained);
    EXPECT_TRUE(ffmpeg.commands.empty());
    EXPECT_TRUE(temp.entries().isEmpty()) << temp.entries().join(", ").toStdString();
    EXPECT_TRUE(outputFolderEntries().isEmpty());
}

TEST_F(FfmpegAudioExportTranscoderTest, AnOutputFolderThatCannotBeMadeStopsBeforeFfmpeg) {
    // A regular file stands where the folder would have to be. That makes creation fail for every
    // user, root included, which permission bits would not.
    QFile blocker(temp.besidePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto drained = transcode(buffer(), temp.besidePath("blocker/song.mp3").toStdString());
    EXPECT_EQ(testing::errorTextOf(drained),
              "Bad state: Could not create the folder " + temp.besidePath("blocker").toStdString());
    EXPECT_TRUE(ffmpeg.commands.empty());
    EXPECT_TRUE(temp.entries().isEmpty());
}

TEST_F(FfmpegAudioExportTranscoderTest, AFullDiskForTheWaveFileSaysSoAndKeepsTheEarlierExport) {
    // 256 KiB is 262144 bytes, well below the 705644 bytes of the WAV file, so the disk fills up
    // partway through the writing.
    zentrik::testing::SmallFilesystem disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small filesystem is not permitted here";
    const QByteArray previous = qgetenv("TMPDIR");
    // Qt takes the temporary folder from TMPDIR on Unix, so only the work folder moves to the
    // small disk; the earlier export stays on the normal one.
    qputenv("TMPDIR", disk.path().toLocal8Bit());
    QFile earlier(temp.besidePath("song.mp3"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier export");
    earlier.close();
    const auto drained = transcode(buffer(), temp.besidePath("song.mp3").toStdString());
    qputenv("TMPDIR", previous);
    const std::string error = testing::errorTextOf(drained);
    EXPECT_TRUE(
        error.starts_with("Bad state: Could not write " + disk.path().toStdString() + "/zentrik_export_"))
        << error;
    EXPECT_TRUE(error.ends_with("/input.wav: No space left on device")) << error;
    EXPECT_TRUE(ffmpeg.commands.empty());
    // The half-written WAV file must go along with its folder even though the write failed.
    EXPECT_TRUE(QDir(disk.path()).isEmpty());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier export");
}

TEST_F(FfmpegAudioExportTranscoderTest, DroppingTheStreamStopsTheRunAndCleansUp) {
    ffmpeg.statistics = {milliseconds(1000)};
    // Keeps the run from finishing by itself, so the cleanup checked below can only follow from
    // the stream being dropped.
    ffmpeg.hangUntilCancelled = true;
    const FfmpegAudioExportTranscoder transcoder(ffmpeg, {}, timers);
    auto firstValueOnly = [&]() -> QCoro::Task<double> {
        // The stream is local to this coroutine. Returning after the first value destroys it, and
        // that destruction is the only stop signal: the cancellation passed in is never triggered.
        auto stream = transcoder.transcodeToMp3(buffer(), outputPath(), ExportCancellation());
        auto value = co_await stream.begin();
        co_return *value;
    };
    EXPECT_EQ(runTask(firstValueOnly()), 0.325);
    // The run ends on its own once stopped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return temp.entries().isEmpty(); }));
    EXPECT_TRUE(outputFolderEntries().isEmpty());
}

TEST(FfmpegCommandTest, QuotesPathsForTheLogOnly) {
    // The path holds both a space and quotes. The argument list keeps it raw, as no shell splits
    // it again, while the text form wraps it in quotes and puts a backslash before the inner ones.
    // Plain options stay unquoted in both.
    const FfmpegCommand command({{"-i"}, ffmpegPathArgument("/out/My \"Song\".wav"), {"-vn"}});
    EXPECT_EQ(command.arguments(), (std::vector<std::string>{"-i", "/out/My \"Song\".wav", "-vn"}));
    EXPECT_EQ(command.text(), R"(-i "/out/My \"Song\".wav" -vn)");
    EXPECT_EQ(ffmpegQuotedPath("/a b/c"), "\"/a b/c\"");
}

TEST(FfmpegFailureMessageTest, JoinsTheTextsThatAreNotBlank) {
    const struct {
        FfmpegTranscodeFailure failure;
        std::string message;
    } cases[] = {
        {{}, "op failed."},
        {{.output = "", .failStackTrace = "\t\n"}, "op failed."},
        {{.output = "x ", .failStackTrace = " y"}, "op failed: x | y"},
        {{.output = std::nullopt, .failStackTrace = "y"}, "op failed: y"},
        {{.output = "line 1\nline 2\n", .failStackTrace = std::nullopt}, "op failed: line 1\nline 2"},
    };
    for (const auto &c : cases) EXPECT_EQ(ffmpegFailureMessage(c.failure, "op"), c.message);
}

}  // namespace
}  // namespace zentrik
