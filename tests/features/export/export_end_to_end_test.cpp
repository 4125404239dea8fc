// One export from the controller down to the real ffmpeg: the MP3 exists
// under the controller's name and lasts the estimate.

#include "features/export/export_controller.h"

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
#include "support/recording_export_file_service.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::runTask;

// Runs one stored song through the whole export chain, with a real database, the core engine and
// an ffmpeg process, and checks the length of the resulting MP3. The song is saved first, because
// the estimate and the export both look it up by its id. The controller's estimate is then
// compared with six seconds, the export runs to its end, and the decoded file must last just as
// long. Saving at the end must hand over that same file.
TEST(ExportControllerEndToEndTest, TheExportedMp3LastsTheEstimate) {
    testing::ScratchTempDir temp;
    testing::TemporaryDatabaseFile databaseFile;
    const auto database = databaseFile.open();
    DatabaseSongRepository songs{database->songDao()};
    DatabaseSetlistRepository setlists{database->setlistDao()};
    runTask(songs.saveSong(testing::plainSong(2).copyWith({.startBpm = 120, .countInBars = 1})));
    // One loader serves the engine as both its song and its setlist source, reading from the
    // repositories that the estimator also uses.
    RepositoryExportSourceLoader sources{songs, setlists};
    const AssetClickSoundClipLoader clickLoader;
    const testing::UnchangedPathRepair pathRepair;
    const DecodingLinkedAudioClipLoader linkedLoader;
    ProcessFfmpegAudioExportClient ffmpeg{std::vector<std::string>{}};
    const auto engine = CoreExportEngineFactory::create({.songLoader = sources,
                                                         .setlistLoader = sources,
                                                         .linkedLoader = linkedLoader,
                                                         .clickLoader = clickLoader,
                                                         .ffmpegClient = ffmpeg,
                                                         .pathRepair = pathRepair});
    testing::RecordingExportFileService files;
    const ExportDurationEstimator estimator{songs, setlists};
    // No naming is passed, so the file name is not known in advance and has to be read from the
    // completed state.
    ExportController controller{*engine, files, estimator};

    const auto estimate = runTask(controller.estimateDuration(SongExportSource{"song"}, true));
    // At 120 beats a minute a beat lasts 0.5 seconds, so six seconds hold 12 beats.
    EXPECT_EQ(estimate, std::chrono::seconds(6));
    runTask(controller.startExport(ExportContentOptions({.includeClickTrack = true,
                                                         .includeLinkedAudio = true,
                                                         .includeAudioCues = true,
                                                         .includeCountIn = true,
                                                         .clickSoundSet = ClickSoundSet::drumKit,
                                                         .metronomeVolumePercent = 80,
                                                         .cueVolumePercent = 80}),
                                   ExportMp3Layout::singleFile, SongExportSource{"song"}, "Song"));
    const auto *complete = std::get_if<ExportComplete>(&controller.state());
    // If the export did not complete, the state's own message is printed, which shows why it
    // failed.
    ASSERT_NE(complete, nullptr) << QmlExportState(controller.state()).message().toStdString();
    ASSERT_EQ(complete->filePaths.size(), 1u);
    const auto audio = zt::mixer::decodeFile(complete->filePaths[0]);
    // The sample count covers all channels, so it is divided by the channels and then by the rate.
    // For example, 576000 samples in stereo at 48000 Hz give 6 seconds. The cast comes first to
    // keep the fraction.
    const double seconds = static_cast<double>(audio.samples.size()) / audio.channels / audio.sampleRate;
    // MP3 audio comes in whole frames, about 26 ms each at 44.1 kHz, so an exact match cannot be
    // expected; the tolerance is one percent of the length.
    EXPECT_NEAR(seconds, 6.0, 0.06);

    runTask(controller.saveExportedFiles());
    ASSERT_EQ(files.saved.size(), 1u);
    EXPECT_EQ(files.saved[0].first, complete->filePaths[0]);
}

}  // namespace
}  // namespace zentrik
