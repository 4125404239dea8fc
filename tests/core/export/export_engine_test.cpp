/*
 * Runs the export engine with fake loaders and a fake ffmpeg client to check its order of work:
 * resolve, hand over warnings, then mix and encode each file. Tests set up the fakes in the
 * fixture, start an export and drain its progress stream, then look at the values, the recorded
 * ffmpeg commands and the files left in the output folder. Cancelling, failing or dropping the
 * stream is tried at several points, since each must leave no file of the unfinished export
 * behind. The progress numbers are exact doubles, and some tests use them as triggers to act at a
 * certain stage.
 */
#include "core/export/core_export_engine.h"
#include "core/timing/song_fixtures.h"
#include "platform/mobile/in_process_ffmpeg_audio_export_client.h"
#include "support/export_fakes.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace zentrik {
namespace {

using testing::DrainedStream;
using testing::runTask;

using testing::kManualWarning;
using testing::kVoiceWarning;

// Two bars of 4/4 at 120 BPM: 4 s.
Song song(std::string id) {
    // The id is replaced so that several songs of equal length can be told apart in a setlist.
    auto fields = testing::plainSong(2).fields();
    fields.id = std::move(id);
    fields.startBpm = 120;
    return Song(std::move(fields));
}

// The steps run before the song. A manual step is where `cutOnManual` starts a new file; a voice
// step cannot be exported and raises a warning.
SetlistItem item(std::string songId, bool manualBefore = false, bool voiceStep = false) {
    std::vector<SetlistTransitionStep> steps;
    if (manualBefore)
        steps.emplace_back(SetlistTransitionStep::Fields{"m", SetlistTransitionStepType::manual, 0});
    if (voiceStep)
        steps.emplace_back(
            SetlistTransitionStep::Fields{"v", SetlistTransitionStepType::audio, 0,
                                          AudioCue({.type = AudioCueType::voice, .volumePercent = 100})});
    return testing::setlistItem(std::move(songId), std::move(steps));
}

// Everything is switched on by default, so each stage has its chance to fail or warn.
ExportContentOptions content(bool click = true) {
    return ExportContentOptions({.includeClickTrack = click,
                                 .includeLinkedAudio = true,
                                 .includeAudioCues = true,
                                 .includeCountIn = true,
                                 .clickSoundSet = ClickSoundSet::tock,
                                 .metronomeVolumePercent = 100,
                                 .cueVolumePercent = 100});
}

class ExportEngineTest : public ::testing::Test {
protected:
    // Two songs of 4 s each, so the files of a setlist made from them have equal length.
    ExportEngineTest() {
        songs.add(song("a"));
        songs.add(song("b"));
    }

    // The MP3 file names written in the output folder, hidden files included.
    QStringList outputFiles() const {
        return QDir(outputFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString outputFolder() const { return temp.besidePath("out"); }
    // The tests do not create this folder before an export, apart from the one that puts a file
    // there itself.
    std::string outputPath() const { return (outputFolder() + "/Set_2024-05-01T20-15-30.mp3").toStdString(); }

    // The id is fixed, so a second call in the same test replaces the first setlist.
    void addSetlist(std::vector<SetlistItem> items) {
        setlists.add(
            Setlist({.id = "set", .title = "Set", .createdAt = DateTime{}, .items = std::move(items)}));
    }

    // Built anew for each run, so changes to the flags and fakes between two runs take effect. The
    // casts give both branches of each choice a common type, and the references stay valid because
    // the fixture outlives the engine.
    std::unique_ptr<ExportEngine> engine() {
        return CoreExportEngineFactory::create(
            {.songLoader = songs,
             .setlistLoader = setlists,
             .linkedLoader = linkedLoader,
             .clickLoader =
                 withClickLoader ? static_cast<const ClickSoundClipLoader &>(clickLoader) : refusingClicks,
             .ffmpegClient =
                 withFfmpegClient ? static_cast<const FfmpegAudioExportClient &>(ffmpeg) : missingFfmpeg,
             .pathRepair = pathRepair,
             .progressTimers = timers});
    }

    // Runs an export to its end; `onValue` may act on each value as it comes.
    DrainedStream run(ExportSource source, ExportMp3Layout layout = ExportMp3Layout::singleFile,
                      std::function<void(double)> onValue = {}) {
        // Held in a local variable so that the engine lives until its stream is drained.
        const auto exporter = engine();
        auto stream = exporter->exportToMp3(
            content(), layout,
            [this](const std::vector<std::string> &warnings) { warningCalls.push_back(warnings); },
            outputPath(), std::move(source), cancellation);
        return runTask(testing::drain(std::move(stream), std::move(onValue)));
    }

    testing::ScratchTempDir temp;
    testing::FakeSongLoader songs;
    testing::FakeSetlistLoader setlists;
    testing::FakeClickLoader clickLoader;
    testing::FakeLinkedLoader linkedLoader;
    testing::FakeFfmpegClient ffmpeg;
    // Chosen through the flags below to stand for builds without click samples or without an
    // FFmpeg in the process.
    const UnsupportedClickSoundClipLoader refusingClicks;
    const InProcessFfmpegAudioExportClient missingFfmpeg;
    const testing::UnchangedPathRepair pathRepair;
    // Never advanced: the mix and the WAV file report nothing of their own.
    std::shared_ptr<testing::FakeClock> timers = std::make_shared<testing::FakeClock>();
    bool withClickLoader = true;
    bool withFfmpegClient = true;
    // One object for the whole test: a callback cancels it while `run` is under way. A run started
    // later in the same test would get it already cancelled.
    ExportCancellation cancellation;
    // One entry for each call of the warning handler, so tests can check the number of calls as
    // well as the texts.
    std::vector<std::vector<std::string>> warningCalls;
};

TEST_F(ExportEngineTest, ASongGoesFromResolvedToMixedToWritten) {
    const auto drained = run(SongExportSource{"a"});
    EXPECT_FALSE(drained.error);
    // Resolving ends at 0.15, the mix at 0.45 and the file at 1.0. With the fake clock standing
    // still there are no values in between.
    EXPECT_EQ(drained.values, (std::vector{0.15, 0.45000000000000007, 1.0}));
    EXPECT_EQ(outputFiles(), QStringList{"Set_2024-05-01T20-15-30.mp3"});
    EXPECT_TRUE(warningCalls.empty());
    // The WAV file handed to ffmpeg must be removed after use.
    EXPECT_TRUE(temp.entries().isEmpty()) << temp.entries().join(", ").toStdString();
    ASSERT_EQ(ffmpeg.commands.size(), 1u);
}

TEST_F(ExportEngineTest, EncodingProgressFollowsFfmpegsStatistics) {
    using std::chrono::milliseconds;
    // Of 4 s: nothing (after the WAV file's tenth), half (twice), and past the
    // end, which waits for the file.
    ffmpeg.statistics = {milliseconds(0), milliseconds(2000), milliseconds(2000), milliseconds(5000)};
    // Writing and encoding own 0.45 to 1.0, which is 0.55. The WAV tenth ends at 0.505 and leaves
    // 0.495 for ffmpeg, so half of the sound gives 0.505 + 0.2475 = 0.7525. The repeated statistic
    // adds no second value, and the one past the end adds none before the file is in place.
    EXPECT_EQ(run(SongExportSource{"a"}).values,
              (std::vector{0.15, 0.45000000000000007, 0.505, 0.7525000000000002, 1.0}));
}

TEST_F(ExportEngineTest, EachFileOwnsAnEqualShare) {
    addSetlist({item("a"), item("b", true)});
    // The 0.85 after resolving is split into 0.425 for each file: the first ends at 0.15 + 0.425 =
    // 0.575, the second at 1.0.
    EXPECT_EQ(run(SetlistExportSource{"set"}, ExportMp3Layout::cutOnManual).values,
              (std::vector{0.15, 0.30000000000000004, 0.575, 0.725, 1.0}));
    EXPECT_EQ(outputFiles(),
              (QStringList{"Set_2024-05-01T20-15-30_part01.mp3", "Set_2024-05-01T20-15-30_part02.mp3"}));

    std::vector<SetlistItem> ten;
    // The first item waits as well, but a wait with nothing before it makes no empty file: there
    // are ten files, not eleven.
    for (int i = 0; i < 10; ++i) ten.push_back(item("a", true));
    addSetlist(ten);
    const auto values = run(SetlistExportSource{"set"}, ExportMp3Layout::cutOnManual).values;
    // One value for resolving and two for each of the ten files.
    EXPECT_EQ(values.size(), 21u);
    // Adding up ten shares leaves a rounding error, so the last value can fall just short of 1.0.
    // Code that watches for the end must not depend on an exact 1.0.
    EXPECT_EQ(values.back(), 0.9999999999999999);
}

TEST_F(ExportEngineTest, PartFileNames) {
    // Indices start at 0 and part numbers at 1. Numbers have at least two digits and grow with the
    // count, so 120 files use three and still sort by name. A single project or the single-file
    // layout keeps the path. The dot in the folder name `a.b` must not be taken for the start of
    // an extension.
    const struct {
        std::string path;
        ExportMp3Layout layout;
        std::size_t count;
        std::size_t index;
        std::string expected;
    } cases[] = {
        {"/tmp/Set_2024-05-01T20-15-30.mp3", ExportMp3Layout::cutOnManual, 3, 0,
         "/tmp/Set_2024-05-01T20-15-30_part01.mp3"},
        {"/tmp/Set_2024-05-01T20-15-30.mp3", ExportMp3Layout::cutOnManual, 3, 2,
         "/tmp/Set_2024-05-01T20-15-30_part03.mp3"},
        {"/tmp/set.mp3", ExportMp3Layout::cutOnManual, 120, 0, "/tmp/set_part001.mp3"},
        {"/tmp/set.mp3", ExportMp3Layout::cutOnManual, 120, 119, "/tmp/set_part120.mp3"},
        {"/tmp/set.mp3", ExportMp3Layout::cutOnManual, 1, 0, "/tmp/set.mp3"},
        {"/tmp/set.mp3", ExportMp3Layout::singleFile, 3, 1, "/tmp/set.mp3"},
        {"/tmp/a.b/set", ExportMp3Layout::cutOnManual, 2, 0, "/tmp/a.b/set_part01.mp3"},
        {"/tmp/set.ogg", ExportMp3Layout::cutOnManual, 2, 1, "/tmp/set_part02.ogg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExportEngine::outputPathForProject(c.path, c.layout, c.count, c.index), c.expected);
}

TEST_F(ExportEngineTest, HandsEveryDistinctWarningOverOnceBeforeProgress) {
    // A song with a voice cue in its first bar, as a second source for the same warning that a
    // voice step raises.
    songs.add(song("v").copyWith(
        {.songEvents =
             std::vector{SongEvent({.id = "e",
                                    .barIndex = 1,
                                    .label = "Go",
                                    .audioCue = AudioCue({.type = AudioCueType::voice, .volumePercent = 100}),
                                    .audioCueBarsBefore = 0})}}));
    // Voice cues occur twice, in the first song and in the step before the second, and manual
    // waits occur twice too. Each text must still arrive once.
    addSetlist({item("v"), item("a", true, true), item("b", true)});
    // The value 99 means that no progress has come yet, so the callback below records the count at
    // the first value and leaves it alone afterwards.
    std::size_t valuesBeforeWarnings = 99;
    const auto drained = run(SetlistExportSource{"set"}, ExportMp3Layout::singleFile);
    EXPECT_FALSE(drained.error);
    // One call with both texts. The manual warning comes first although the voice cue lies in the
    // first song.
    EXPECT_EQ(warningCalls, (std::vector<std::vector<std::string>>{{kManualWarning, kVoiceWarning}}));

    // Also when the export then fails.
    warningCalls.clear();
    ffmpeg.result = FfmpegTranscodeFailure{.output = "boom"};
    // With this layout a manual wait becomes a cut between files and is no longer lost, so the
    // voice warning is the only one left.
    const auto failed = run(SetlistExportSource{"set"}, ExportMp3Layout::cutOnManual, [&](double) {
        if (valuesBeforeWarnings == 99) valuesBeforeWarnings = warningCalls.size();
    });
    EXPECT_EQ(testing::errorTextOf(failed), "Bad state: FFmpeg MP3 export failed: boom");
    EXPECT_EQ(warningCalls, (std::vector<std::vector<std::string>>{{kVoiceWarning}}));
    // The handler had already been called when the first progress value arrived.
    EXPECT_EQ(valuesBeforeWarnings, 1u);
}

TEST_F(ExportEngineTest, ASourceWithoutFilesFailsBeforeWarningsAndProgress) {
    // The only item is switched off, so nothing is left to export. Its voice step would raise a
    // warning if the item were played, which makes the check for no warnings meaningful.
    addSetlist({SetlistItem({.id = "off",
                             .songId = "a",
                             .songTitle = "a",
                             .playbackEnabled = false,
                             .playAttachedAudio = true,
                             .transitionSteps = {SetlistTransitionStep(
                                 {"v", SetlistTransitionStepType::audio, 0,
                                  AudioCue({.type = AudioCueType::voice, .volumePercent = 100})})}})});
    const auto cut = run(SetlistExportSource{"set"}, ExportMp3Layout::cutOnManual);
    EXPECT_EQ(testing::errorTextOf(cut), "Bad state: Export source did not resolve to any export projects.");
    // Not even the value for the resolved stage may appear, since that stage did not succeed.
    EXPECT_TRUE(cut.values.empty());
    EXPECT_TRUE(warningCalls.empty());
    EXPECT_TRUE(ffmpeg.commands.empty());

    // One file of length zero.
    const auto single = run(SetlistExportSource{"set"});
    EXPECT_FALSE(single.error);
    // A file without length still passes through all stages, so the progress must cope with a
    // total duration of zero.
    EXPECT_EQ(single.values, (std::vector{0.15, 0.45000000000000007, 1.0}));
}

TEST_F(ExportEngineTest, AFailedExportRemovesTheFilesItWrote) {
    addSetlist({item("a"), item("b", true), item("a", true)});
    // This file has the plain output name, while the cut export writes names with part numbers, so
    // the cleanup must tell them apart.
    QFile earlier(QString::fromStdString(outputPath()));
    QDir().mkpath(outputFolder());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("keep me");
    earlier.close();
    // The command is already recorded when this hook runs, so a size of 2 means the second file.
    // The first is encoded normally and the failure then finds a finished file to remove.
    ffmpeg.beforeRun = [this](const std::vector<std::string> &) {
        if (ffmpeg.commands.size() == 2) ffmpeg.result = FfmpegTranscodeFailure{};
    };
    const auto drained = run(SetlistExportSource{"set"}, ExportMp3Layout::cutOnManual);
    // With no output from ffmpeg the message ends after the general part and adds no detail.
    EXPECT_EQ(testing::errorTextOf(drained), "Bad state: FFmpeg MP3 export failed.");
    // Resolved, first file mixed and written, second file mixed.
    EXPECT_EQ(drained.values.size(), 4u);
    // The first part is gone again; a file the export did not write stays.
    EXPECT_EQ(outputFiles(), QStringList{"Set_2024-05-01T20-15-30.mp3"});
    // The failure ends the export at once; the third file is not attempted.
    EXPECT_EQ(ffmpeg.commands.size(), 2u);
    EXPECT_TRUE(temp.entries().isEmpty()) << temp.entries().join(", ").toStdString();
}

TEST_F(ExportEngineTest, CancellingDuringEncodingStopsItAndWritesNothing) {
    addSetlist({item("a"), item("b", true)});
    ffmpeg.hangUntilCancelled = true;
    // The cancel is posted to the event loop and so comes after the client has begun to wait.
    // Calling it directly here would cancel before the encoding had started.
    ffmpeg.beforeRun = [this](const auto &) { QTimer::singleShot(0, [this] { cancellation.cancel(); }); };
    const auto drained = run(SetlistExportSource{"set"}, ExportMp3Layout::cutOnManual);
    EXPECT_FALSE(drained.error);
    // The mix of the first file was reported; nothing follows after the cancel.
    EXPECT_EQ(drained.values, (std::vector{0.15, 0.30000000000000004}));
    EXPECT_EQ(ffmpeg.commands.size(), 1u);
    EXPECT_TRUE(outputFiles().isEmpty());
    EXPECT_TRUE(temp.entries().isEmpty()) << temp.entries().join(", ").toStdString();
}

TEST_F(ExportEngineTest, CancellingDuringTheMixStopsItBeforeFfmpeg) {
    addSetlist({item("a"), item("b", true)});
    const auto drained = run(SetlistExportSource{"set"}, ExportMp3Layout::cutOnManual, [this](double value) {
        // The first value above 0.15 reports the finished mix of the first file. Cancelling there
        // must keep ffmpeg from being started at all.
        if (value > 0.15) cancellation.cancel();
    });
    EXPECT_FALSE(drained.error);
    EXPECT_EQ(drained.values, (std::vector{0.15, 0.30000000000000004}));
    EXPECT_TRUE(ffmpeg.commands.empty());
    EXPECT_TRUE(outputFiles().isEmpty());
    EXPECT_TRUE(temp.entries().isEmpty()) << temp.entries().join(", ").toStdString();
}

TEST_F(ExportEngineTest, CancellingBetweenFilesRemovesTheFinishedOnes) {
    addSetlist({item("a"), item("b", true)});
    const auto drained = run(SetlistExportSource{"set"}, ExportMp3Layout::cutOnManual, [this](double value) {
        // This value says that the first file is in place and the second has not been mixed yet.
        // The exact comparison works because the engine yields this very double.
        if (value == 0.575) cancellation.cancel();
    });
    EXPECT_FALSE(drained.error);
    EXPECT_EQ(drained.values, (std::vector{0.15, 0.30000000000000004, 0.575}));
    EXPECT_EQ(ffmpeg.commands.size(), 1u);
    // A finished part is of no use without the others, so it is removed too.
    EXPECT_TRUE(outputFiles().isEmpty());
}

TEST_F(ExportEngineTest, DroppingTheStreamRemovesTheFinishedFiles) {
    addSetlist({item("a"), item("b", true)});
    const auto exporter = engine();
    // The lambda needs a name that lives until the task is done: a coroutine reaches its captures
    // through the lambda object, which a temporary would take with it.
    auto firstFileOnly = [&]() -> QCoro::Task<std::vector<double>> {
        std::vector<double> values;
        auto stream = exporter->exportToMp3(
            content(), ExportMp3Layout::cutOnManual, [](const auto &) {}, outputPath(),
            SetlistExportSource{"set"}, cancellation);
        QCORO_FOREACH(const double value, stream) {
            values.push_back(value);
            // Leaves the loop without cancelling, so the cleanup has to happen when the unfinished
            // stream is destroyed at the end of the coroutine.
            if (value == 0.575) break;
        }
        co_return values;
    };
    // Resolved, first file mixed and first file in place: 0.15, 0.30 and 0.575.
    EXPECT_EQ(runTask(firstFileOnly()).size(), 3u);
    EXPECT_TRUE(outputFiles().isEmpty());
    EXPECT_TRUE(temp.entries().isEmpty()) << temp.entries().join(", ").toStdString();
}

TEST_F(ExportEngineTest, CancellingWhileFfmpegFinishesRemovesTheFileItPutInPlace) {
    using std::chrono::milliseconds;
    // The cancel comes on a statistics value; the client still reports success
    // and the MP3 is moved into place before the engine hears of it.
    ffmpeg.statistics = {milliseconds(2000)};
    const auto drained = run(SongExportSource{"a"}, ExportMp3Layout::singleFile, [this](double value) {
        // This is the halfway value of the encoding, worked out as 0.505 + 0.2475, so the cancel
        // arrives while the client is still running.
        if (value == 0.7525000000000002) cancellation.cancel();
    });
    EXPECT_FALSE(drained.error);
    // The final 1.0 is held back although ffmpeg succeeded, because the cancel counts for more
    // than a late success.
    EXPECT_EQ(drained.values, (std::vector{0.15, 0.45000000000000007, 0.7525000000000002}));
    EXPECT_TRUE(outputFiles().isEmpty()) << outputFiles().join(", ").toStdString();
    EXPECT_TRUE(temp.entries().isEmpty()) << temp.entries().join(", ").toStdString();
}

TEST_F(ExportEngineTest, DroppingTheStreamAtItsLastValueKeepsTheFiles) {
    addSetlist({item("a"), item("b", true)});
    const auto exporter = engine();
    auto untilLastValue = [&]() -> QCoro::Task<void> {
        auto stream = exporter->exportToMp3(
            content(), ExportMp3Layout::cutOnManual, [](const auto &) {}, outputPath(),
            SetlistExportSource{"set"}, cancellation);
        QCORO_FOREACH(const double value, stream) {
            // At the last value both files are complete, so leaving here must not be treated like
            // dropping an unfinished export.
            if (value == 1.0) break;
        }
    };
    runTask(untilLastValue());
    EXPECT_EQ(outputFiles(),
              (QStringList{"Set_2024-05-01T20-15-30_part01.mp3", "Set_2024-05-01T20-15-30_part02.mp3"}));
}

TEST_F(ExportEngineTest, FailuresOfTheStagesEndTheExport) {
    // The linked audio step does not resample, so a clip at 48,000 Hz reaches the mixer unchanged
    // and is refused there.
    linkedLoader.clip = testing::constantClip(100, 0.1f, 48000);
    songs.add(song("linked").copyWith({.linkedAudio = LinkedAudioFile({.filePath = "/x.wav",
                                                                       .displayName = "x",
                                                                       .offsetMillis = 0,
                                                                       .volumePercent = 100,
                                                                       .playInLiveMode = true})}));
    EXPECT_EQ(
        testing::errorTextOf(run(SongExportSource{"linked"})),
        "Invalid argument (clip.sampleRate): Export audio clips must match the renderer sample rate.: 48000");
    // The refusal comes before encoding, so no command was recorded.
    EXPECT_TRUE(ffmpeg.commands.empty());

    // Read when `run` builds its engine, so the change applies from the next run on.
    withClickLoader = false;
    EXPECT_EQ(testing::errorTextOf(run(SongExportSource{"a"})),
              "Unsupported operation: A click sound clip loader must be provided when export includes click "
              "track.");

    withClickLoader = true;
    // The clicks work again, so this run gets through the mix and fails at the encoding.
    withFfmpegClient = false;
    EXPECT_EQ(testing::errorTextOf(run(SongExportSource{"a"})),
              "Bad state: FFmpeg MP3 export failed: In-process FFmpeg is not available in this build.");
    // The client is still the unavailable one, yet the message is about the song: loading comes
    // first and ends the export.
    EXPECT_EQ(testing::errorTextOf(run(SongExportSource{"gone"})), "Bad state: Song not found: gone");
    // None of the four failed runs left a file.
    EXPECT_TRUE(outputFiles().isEmpty());
}

}  // namespace
}  // namespace zentrik
