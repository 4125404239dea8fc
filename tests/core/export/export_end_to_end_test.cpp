// Whole exports with the real ffmpeg, of songs and setlists stored in a
// database in a temporary folder: loaded through the repositories, resolved,
// mixed, written as WAV and encoded to MP3, then measured with ffprobe and
// decoded again.

#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/core_export_engine.h"
#include "core/export/decoding_linked_audio_clip_loader.h"
#include "core/export/repository_export_source_loader.h"
#include "core/repositories/database_setlist_repository.h"
#include "core/repositories/database_song_repository.h"
#include "core/timing/song_fixtures.h"
#include "db_test_support.h"
#include "mixer/decoder.h"
#include "platform/desktop/process_ffmpeg_audio_export_client.h"
#include "support/export_fakes.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <map>

namespace zentrik {
namespace {

using testing::DrainedStream;
using testing::runTask;

// The values rise, begin and end with the first and last stage, and pass
// every stage's fixed value (resolved, each file mixed, each file in place) in
// order; what the mix and ffmpeg measure in between depends on the machine.
// The progress passes the stages in order. An export that stops after its
// last stage may have reported how far its WAV file got before ffmpeg ran
// (values below the end of the file's WAV share); one that completes ends
// at its last stage.
void expectStages(const std::vector<double> &values, const std::vector<double> &stages) {
    // `front` and `back` below need at least one value. The assertion leaves this helper only; the
    // calling test goes on.
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.front(), stages.front());
    if (stages.back() == 1.0) {
        EXPECT_EQ(values.back(), 1.0);
    } else {
        // After the 0.15 for resolving, 0.85 is left for a single file. Its mix ends at 0.45 and
        // the other 0.55, which is 0.85 × 0.647, belongs to writing and encoding. The WAV file
        // fills the first `waveShare` of that, so a stopped export cannot have got further.
        EXPECT_LE(values.back(),
                  stages.back() + 0.85 * 0.6470588235294117 * FfmpegAudioExportTranscoder::waveShare);
    }
    auto at = values.begin();
    for (const double stage : stages) {
        // Each search starts where the last one ended, so a stage that comes too early is not
        // found. The comparison is exact, which is why callers write stages such as
        // 0.45000000000000007 in full.
        at = std::find(at, values.end(), stage);
        EXPECT_NE(at, values.end()) << "no stage " << stage;
    }
}

struct Probe {
    // Zeros stand for values ffprobe did not report, so a missing or unreadable file fails the
    // comparisons.
    int sampleRate = 0;
    int channels = 0;
    int bitRate = 0;
    double seconds = 0;
};

Probe probe(const QString &path) {
    QProcess ffprobe;
    // Asks for the first audio stream and the container's duration, printed as plain key=value
    // lines without section headers.
    ffprobe.start("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                              "stream=sample_rate,channels,bit_rate:format=duration", "-of",
                              "default=noprint_wrappers=1", path});
    // Waits without a time limit, as the output is read only after the process has ended.
    ffprobe.waitForFinished(-1);
    std::map<QString, QString> values;
    for (const QString &line :
         QString::fromUtf8(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const auto parts = line.split('=');
        // Lines that are not a single key and value are skipped. A key that never came reads as an
        // empty string below and converts to 0.
        if (parts.size() == 2) values[parts[0]] = parts[1];
    }
    return {values["sample_rate"].toInt(), values["channels"].toInt(), values["bit_rate"].toInt(),
            values["duration"].toDouble()};
}

// Root mean square of the first channel from `from` to `to` seconds.
double loudness(const QString &path, double from, double to) {
    // Decodes the whole file first, so both times must lie within it, and `to` must be later than
    // `from`.
    const auto audio = zt::mixer::decodeFile(path.toStdString());
    double sum = 0;
    const auto first = static_cast<std::int64_t>(from * audio.sampleRate);
    const auto last = static_cast<std::int64_t>(to * audio.sampleRate);
    for (std::int64_t frame = first; frame < last; ++frame) {
        // Samples are interleaved, so stepping by the channel count stays on the first channel.
        const double sample = audio.samples[frame * audio.channels];
        sum += sample * sample;
    }
    return std::sqrt(sum / static_cast<double>(last - first));
}

class ExportEndToEndTest : public ::testing::Test {
protected:
    // The track lasts 5 s at 48 kHz and the song 4 s at the mix rate of 44,100 Hz. An export of it
    // therefore has to decode, resample and cut the track.
    ExportEndToEndTest() {
        QDir().mkpath(outputFolder());
        const QString track = temp.besidePath("backing track.wav");
        testing::writeFile(track,
                           testing::waveFile(1, 48000, 16, testing::sineSamples(440, 48000, 1, 5 * 48000)));
        auto fields = testing::plainSong(2).fields();
        fields.startBpm = 120;
        fields.linkedAudio = LinkedAudioFile({.filePath = track.toStdString(),
                                              .displayName = "backing track.wav",
                                              .offsetMillis = 0,
                                              .volumePercent = 100,
                                              .playInLiveMode = true});
        // Saved under the fixture's id "song", then again as "second", so that a setlist can hold
        // two songs of equal length.
        runTask(songs.saveSong(Song(fields)));
        fields.id = "second";
        runTask(songs.saveSong(Song(fields)));
    }

    QString outputFolder() const { return temp.besidePath("exports"); }
    QString outputPath() const { return outputFolder() + "/Song_2024-05-01T20-15-30.mp3"; }
    // Hidden files are listed too, so a partly written file that a failed export left under a
    // hidden name would show.
    QStringList outputFiles() const {
        return QDir(outputFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    DrainedStream exportNow(ExportSource source, ExportContentOptions::Fields content,
                            ExportMp3Layout layout = ExportMp3Layout::singleFile,
                            const ExportCancellation &cancellation = {}) {
        // One object loads both songs and setlists. The engine stays alive in this function until
        // the stream is drained, and the fixture's members outlive both.
        const auto engine = CoreExportEngineFactory::create({.songLoader = sources,
                                                             .setlistLoader = sources,
                                                             .linkedLoader = linkedLoader,
                                                             .clickLoader = clickLoader,
                                                             .ffmpegClient = ffmpeg,
                                                             .pathRepair = pathRepair});
        // Warnings are ignored here; the tests of this fixture look at files, progress and errors.
        auto stream = engine->exportToMp3(
            ExportContentOptions(content), layout, [](const auto &) {}, outputPath().toStdString(),
            std::move(source), cancellation);
        return runTask(testing::drain(std::move(stream)));
    }

    // Returns the plain fields and not the finished options, so a test can switch single parts off
    // before exporting.
    static ExportContentOptions::Fields everything() {
        return {.includeClickTrack = true,
                .includeLinkedAudio = true,
                .includeAudioCues = true,
                .includeCountIn = true,
                .clickSoundSet = ClickSoundSet::drumKit,
                .metronomeVolumePercent = 80,
                .cueVolumePercent = 80};
    }

    // The order of these members matters. The database is opened from its file, the repositories
    // use its DAOs and the source loader uses the repositories, so each must be built after, and
    // destroyed before, the one it depends on.
    testing::ScratchTempDir temp;
    testing::TemporaryDatabaseFile databaseFile;
    std::unique_ptr<AppDatabase> database = databaseFile.open();
    DatabaseSongRepository songs{database->songDao()};
    DatabaseSetlistRepository setlists{database->setlistDao()};
    RepositoryExportSourceLoader sources{songs, setlists};
    const AssetClickSoundClipLoader clickLoader;
    const testing::UnchangedPathRepair pathRepair;
    const DecodingLinkedAudioClipLoader linkedLoader;
    ProcessFfmpegAudioExportClient ffmpeg{std::vector<std::string>{}};
};

TEST_F(ExportEndToEndTest, ATwoBarSongBecomesAConstantBitRateMp3) {
    const auto drained = exportNow(SongExportSource{"song"}, everything());
    ASSERT_FALSE(drained.error) << testing::errorTextOf(drained);
    expectStages(drained.values, {0.15, 0.45000000000000007, 1.0});
    EXPECT_EQ(outputFiles(), QStringList{"Song_2024-05-01T20-15-30.mp3"});
    // Reads the finished file with a separate program, so the check does not rest on what the
    // exporter says about it.
    const Probe mp3 = probe(outputPath());
    EXPECT_EQ(mp3.sampleRate, 44100);
    EXPECT_EQ(mp3.channels, 2);
    EXPECT_EQ(mp3.bitRate, 192000);
    // Two bars of 4/4 at 120 BPM last 4 s. MP3 stores whole frames of 1152 samples, about 26 ms
    // each, so the length can differ by a frame or two.
    EXPECT_NEAR(mp3.seconds, 4.0, 0.06);
    // The intermediate WAV file must be gone after a successful export.
    EXPECT_TRUE(temp.entries().isEmpty()) << temp.entries().join(", ").toStdString();
}

TEST_F(ExportEndToEndTest, TheBackingTrackIsAudible) {
    // With click and cues off, the backing track is the only sound, so its level can be measured
    // directly.
    auto trackOnly = everything();
    trackOnly.includeClickTrack = false;
    trackOnly.includeAudioCues = false;
    ASSERT_FALSE(exportNow(SongExportSource{"song"}, trackOnly).error);
    // A sine at a quarter of full scale.
    EXPECT_NEAR(loudness(outputPath(), 1.0, 3.0), 0.25 / std::sqrt(2.0), 0.02);

    // The second export goes to the same path and replaces the first. Without the track nothing
    // sounds, which shows that the level above came from it.
    trackOnly.includeLinkedAudio = false;
    ASSERT_FALSE(exportNow(SongExportSource{"song"}, trackOnly).error);
    // Not compared with zero, because MP3 is lossy and may leave a trace of noise.
    EXPECT_LT(loudness(outputPath(), 1.0, 3.0), 0.001);
}

TEST_F(ExportEndToEndTest, ASetlistCutAtAManualWaitGivesTwoFiles) {
    // The manual step comes first, so the cut lies before the timed pause. The 1 s pause then
    // belongs to the second file, which lasts 1 s + 4 s = 5 s against 4 s for the first.
    runTask(setlists.saveSetlist(Setlist(
        {.id = "set",
         .title = "Set",
         .createdAt = DateTime{},
         .items = {
             testing::setlistItem("song", {}),
             testing::setlistItem(
                 "second", {SetlistTransitionStep({"wait", SetlistTransitionStepType::manual, 0}),
                            SetlistTransitionStep({"pause", SetlistTransitionStepType::pauseTimer, 1})})}})));
    const auto drained = exportNow(SetlistExportSource{"set"}, everything(), ExportMp3Layout::cutOnManual);
    ASSERT_FALSE(drained.error) << testing::errorTextOf(drained);
    // Two files share the 0.85 after resolving, 0.425 each. In each share the mix takes 0.15 and
    // writing the rest: 0.30 and 0.575 for the first file, 0.725 and 1.0 for the second.
    expectStages(drained.values, {0.15, 0.30000000000000004, 0.575, 0.725, 1.0});
    EXPECT_EQ(outputFiles(),
              (QStringList{"Song_2024-05-01T20-15-30_part01.mp3", "Song_2024-05-01T20-15-30_part02.mp3"}));
    EXPECT_NEAR(probe(outputFolder() + "/Song_2024-05-01T20-15-30_part01.mp3").seconds, 4.0, 0.06);
    EXPECT_NEAR(probe(outputFolder() + "/Song_2024-05-01T20-15-30_part02.mp3").seconds, 5.0, 0.06);
    EXPECT_TRUE(temp.entries().isEmpty());
}

TEST_F(ExportEndToEndTest, AMissingFailingOrKilledFfmpegFailsTheExportAndLeavesNothing) {
    // The scripts stand in for ffmpeg. The third finds its last argument, which is the file to
    // write, puts half a file there and kills itself, so something is left to clean up. The fourth
    // reports success without writing, which must count as a failure too.
    const struct {
        const char *label;
        std::optional<QString> script;
        std::string error;
    } cases[] = {
        {"missing", std::nullopt,
         "Bad state: FFmpeg MP3 export failed: ffmpeg binary not found. Please install ffmpeg (e.g. \"brew "
         "install "
         "ffmpeg\" on macOS or add ffmpeg to PATH on Windows)."},
        {"failing", "echo 'Unknown encoder libmp3lame' >&2; exit 1",
         "Bad state: FFmpeg MP3 export failed: Unknown encoder libmp3lame"},
        {"killed", "for last; do :; done; printf 'half an mp3' > \"$last\"; kill -9 $$",
         "Bad state: FFmpeg MP3 export failed: ffmpeg was killed or crashed."},
        {"silent success", "exit 0",
         "Bad state: FFmpeg reported success but output file is missing at " + outputPath().toStdString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Hides the real ffmpeg even when no script is installed, which the missing case depends
        // on. A new one for each case keeps the scripts apart.
        const testing::FakeFfmpegOnPath fake;
        if (c.script) fake.install(*c.script);
        const auto drained = exportNow(SongExportSource{"song"}, everything());
        EXPECT_EQ(testing::errorTextOf(drained), c.error);
        // The mix is finished in every case, as ffmpeg only comes into play after it. The last
        // stage, 1.0, must not appear.
        expectStages(drained.values, {0.15, 0.45000000000000007});
        EXPECT_TRUE(outputFiles().isEmpty()) << outputFiles().join(", ").toStdString();
        EXPECT_TRUE(temp.entries().isEmpty()) << temp.entries().join(", ").toStdString();
    }
}

TEST_F(ExportEndToEndTest, CancellingKillsFfmpegAndLeavesNothing) {
    const testing::FakeFfmpegOnPath fake;
    const QString pidFile = fake.installLingering();
    const ExportCancellation cancellation;
    // Cancels once the script has written its process id, so the export is stopped while ffmpeg is
    // really running. It must exist before the export starts and live until it ends.
    const testing::CancelWhenWritten cancelOnceRunning(pidFile, cancellation);
    const auto drained =
        exportNow(SongExportSource{"song"}, everything(), ExportMp3Layout::singleFile, cancellation);
    // A cancelled export ends its stream early but without an error.
    EXPECT_FALSE(drained.error);
    expectStages(drained.values, {0.15, 0.45000000000000007});
    // Stopping the stream is not enough: the child process itself must have ended.
    EXPECT_TRUE(testing::hasEnded(pidFile));
    EXPECT_TRUE(outputFiles().isEmpty());
    EXPECT_TRUE(temp.entries().isEmpty());
}

}  // namespace
}  // namespace zentrik
