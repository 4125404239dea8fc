/*
 * Runs the client that starts ffmpeg as a child process, with short shell scripts in place of the
 * real program. A script is put where the client searches, a command is sent through it, and the
 * outcome comes back as a success, failure or cancelled value, not as an exception. The scripts
 * decide output, exit status and lifetime, which makes argument passing, progress reports, failure
 * texts and cancelling repeatable.
 */
#include "platform/desktop/process_ffmpeg_audio_export_client.h"
#include "support/export_fakes.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::runTask;

// A client that looks for ffmpeg on PATH only.
ProcessFfmpegAudioExportClient pathOnly() {
    // The empty list leaves no fallback paths, so a real ffmpeg installed on the machine at a
    // known location cannot be picked up in place of a script.
    return ProcessFfmpegAudioExportClient(std::vector<std::string>{});
}

// Passes an empty progress callback, so these runs also cover a caller that wants no reports. The
// default cancellation is a new one that nobody triggers.
FfmpegTranscodeResult execute(const FfmpegAudioExportClient &client, std::vector<FfmpegArgument> arguments,
                              ExportCancellation cancellation = {}) {
    return runTask(client.execute(FfmpegCommand(std::move(arguments)), {}, std::move(cancellation)));
}

TEST(ProcessFfmpegAudioExportClientTest, PassesEveryArgumentWhole) {
    const testing::FakeFfmpegOnPath ffmpeg;
    const QString record = ffmpeg.filePath("arguments.txt");
    // Writes one argument per line, so an argument split at a space would show as two lines in the
    // record.
    ffmpeg.install("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'");
    // The quotes, the apostrophe and the double space would each be lost or changed if the command
    // passed through a shell or were split at blanks.
    const std::string tricky = "/out/My \"Best\" Song's  mix.mp3";
    const auto result = execute(pathOnly(), {{"-y"},
                                             {"-i"},
                                             ffmpegPathArgument("/tmp/in put.wav"),
                                             {"-b:a"},
                                             {"192000"},
                                             ffmpegPathArgument(tricky)});
    EXPECT_EQ(result, FfmpegTranscodeResult(FfmpegTranscodeSuccess{}));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every run without the banner, with errors only and with progress reports.
    EXPECT_EQ(file.readAll().toStdString(),
              "-hide_banner\n-loglevel\nerror\n-nostats\n-progress\npipe:1\n-stats_period\n0.05\n"
              "-y\n-i\n/tmp/in put.wav\n-b:a\n192000\n" +
                  tricky + "\n");
}

TEST(ProcessFfmpegAudioExportClientTest, ReportsTheMediaTimeOfEachProgressReport) {
    const testing::FakeFfmpegOnPath ffmpeg;
    // N/A is no number and causes no call. The other times are microseconds: 250000 is reported as
    // 250 ms and 1500000 as 1500 ms. Exit status 1 is needed to see the leftover text, since a
    // success carries no output.
    ffmpeg.install(
        "printf 'frame=0\\nout_time_us=N/A\\nprogress=continue\\nout_time_us=250000\\nspeed=40x\\n'; "
        "printf 'a note\\nout_time_us=1500000\\nprogress=end\\n'; echo 'boom' >&2; exit 1");
    std::vector<std::chrono::milliseconds> reported;
    const auto result =
        runTask(pathOnly().execute(FfmpegCommand({{"-version"}}),
                                   [&](std::chrono::milliseconds done) { reported.push_back(done); }, {}));
    EXPECT_EQ(reported, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(250),
                                                                std::chrono::milliseconds(1500)}));
    // Only what is not a report reaches a failure's message.
    EXPECT_EQ(result, FfmpegTranscodeResult(FfmpegTranscodeFailure{.output = "a note\n\nboom\n"}));
}

// A failure's text is standard output, a newline, then standard error: "out\n" + "\n" + "boom\n".
// Blank output counts as none, so status 3 leaves the field empty. With kill -9 $$ the shell ends
// itself without an exit status, and a fixed sentence follows "half\n" instead.
TEST(ProcessFfmpegAudioExportClientTest, OnlyANormalExitWithStatusZeroIsASuccess) {
    const struct {
        const char *label;
        QString script;
        FfmpegTranscodeResult result;
    } cases[] = {
        {"zero with notes on stderr", "echo 'notes' >&2; exit 0", FfmpegTranscodeSuccess{}},
        {"status 1 with output", "echo out; echo 'boom' >&2; exit 1",
         FfmpegTranscodeFailure{.output = "out\n\nboom\n"}},
        {"status 3 in silence", "echo '  '; exit 3", FfmpegTranscodeFailure{}},
        {"killed", "echo 'half' >&2; kill -9 $$",
         FfmpegTranscodeFailure{.output = "half\n\nffmpeg was killed or crashed."}},
    };
    for (const auto &c : cases) {
        // Names the case in any failure message, as all of them share the same expectation below.
        SCOPED_TRACE(c.label);
        const testing::FakeFfmpegOnPath ffmpeg;
        ffmpeg.install(c.script);
        EXPECT_EQ(execute(pathOnly(), {{"-version"}}), c.result);
    }
}

TEST(ProcessFfmpegAudioExportClientTest, LooksAtTheFallbackPathsWhenPathHasNoFfmpeg) {
    // Nothing is installed in it, so the search of PATH finds no ffmpeg and has to move on.
    const testing::FakeFfmpegOnPath empty;
    const QTemporaryDir elsewhere;
    const QString fallback = elsewhere.filePath("ffmpeg");
    testing::writeFile(fallback, "#!/bin/sh\nexit 0\n");
    // The script needs the execute right to be started as a program.
    QFile::setPermissions(fallback, QFile::ReadOwner | QFile::ExeOwner);

    const testing::LogCapture capture;
    // The first candidate does not exist, so success shows that the search continues to the
    // second.
    EXPECT_EQ(execute(ProcessFfmpegAudioExportClient(
                          {elsewhere.filePath("absent").toStdString(), fallback.toStdString()}),
                      {{"-version"}}),
              FfmpegTranscodeResult(FfmpegTranscodeSuccess{}));
    EXPECT_EQ(testing::messagesOf(capture, "ProcessFfmpegAudioExportClient").at(0),
              "Executing: " + fallback.toStdString() +
                  " -hide_banner -loglevel error -nostats -progress pipe:1 -stats_period 0.05 -version");

    const auto missing =
        execute(ProcessFfmpegAudioExportClient({elsewhere.filePath("absent").toStdString()}), {{"-version"}});
    EXPECT_EQ(missing,
              FfmpegTranscodeResult(FfmpegTranscodeFailure{
                  .output = "ffmpeg binary not found. Please install ffmpeg (e.g. \"brew install ffmpeg\" "
                            "on macOS or add ffmpeg to PATH on Windows)."}));
    // The capture covers both runs, hence at(0) for the first and back() for this one.
    EXPECT_EQ(testing::messagesOf(capture, "ProcessFfmpegAudioExportClient").back(),
              "ffmpeg not found on PATH or at known locations.");
}

TEST(ProcessFfmpegAudioExportClientTest, AProgramThatCannotStartIsAFailure) {
    const testing::FakeFfmpegOnPath ffmpeg;
    // Executable, but no program the system can run.
    testing::writeFile(ffmpeg.programPath(), "#!/nonexistent/interpreter\n");
    // With the execute right the file passes the search, and the failure comes only when the
    // system looks for the missing interpreter.
    QFile::setPermissions(ffmpeg.programPath(), QFile::ReadOwner | QFile::ExeOwner);
    const testing::LogCapture capture;
    const auto result = execute(pathOnly(), {{"-version"}});
    const auto *failure = std::get_if<FfmpegTranscodeFailure>(&result);
    // Stops the test here if the result is of another kind, since the next line dereferences the
    // pointer.
    ASSERT_TRUE(failure);
    // Only the prefix is compared, because the reason that follows comes from the system.
    EXPECT_TRUE(failure->output->starts_with("Failed to execute ffmpeg: ")) << *failure->output;
    const auto records = capture.records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto &record) {
        return record.level == zt::log::levels::Severe && record.message == "Failed to run ffmpeg process.";
    }));
}

TEST(ProcessFfmpegAudioExportClientTest, CancellingKillsTheRunningProgram) {
    const testing::FakeFfmpegOnPath ffmpeg;
    const QString pidFile = ffmpeg.installLingering();
    const ExportCancellation cancellation;
    // Cancels once the script has written its pid, so the cancel meets a running process and not
    // one still to be started.
    const testing::CancelWhenWritten cancelOnceRunning(pidFile, cancellation);
    EXPECT_EQ(execute(pathOnly(), {{"-version"}}, cancellation),
              FfmpegTranscodeResult(FfmpegTranscodeCancelled{}));
    // The result alone would not show that the process is gone, so the process itself is checked
    // by its pid.
    EXPECT_TRUE(testing::hasEnded(pidFile));

    // A run asked for after the cancel does not start at all.
    EXPECT_EQ(execute(pathOnly(), {{"-version"}}, cancellation),
              FfmpegTranscodeResult(FfmpegTranscodeCancelled{}));
}

}  // namespace
}  // namespace zentrik
