// A golden render: a short click track (count-in, a tempo change, a loop with
// an alternative ending) resolved and mixed offline exactly as an export does,
// into the WAV file that goes to ffmpeg, and compared byte for byte with the
// reference in golden/. The reference is ours: after a deliberate change to
// the render, regenerate it with
//   ZENTRIK_WRITE_GOLDEN=1 build/bin/core_export_test --gtest_filter='GoldenRender*'
// and commit the new golden/click_track.wav with the change.

#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/export_project_source_resolver.h"
#include "core/export/mixed_wave_file.h"
#include "core/export/offline_pcm_audio_renderer.h"
#include "core/playback/wave_file_encoder.h"
#include "core/timing/song_fixtures.h"
#include "support/export_fakes.h"
#include "support/run_task.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace zentrik {
namespace {

using namespace testing;

const QString kReference = QStringLiteral(ZENTRIK_GOLDEN_DIR "/click_track.wav");

// 240 BPM in 2/4: a count-in bar, bar 1, the loop over bars 2-3 twice with a
// one-bar ending after the first pass, then bar 4 at 300 BPM in 3/4.
Song clickTrackSong() {
    return plainSong(4).copyWith({.startBpm = 240,
                                  .beatsPerBar = 2,
                                  .countInBars = 1,
                                  .tempoChanges = std::vector{tempoChange("t4", 4, 300, 3, 4)},
                                  .loops = std::vector{loop("L", 2, 3, 1, {ending("E", 1, 1)})}});
}

QByteArray renderClickTrack() {
    FakeSongLoader songs;
    songs.add(clickTrackSong());
    FakeSetlistLoader setlists;
    const FakeLinkedLoader linked;
    const AssetClickSoundClipLoader clicks;
    const ExportProjectSourceResolver resolver(songs, setlists, LinkedAudioExportAugmenter(linked),
                                               ClickTrackExportAugmenter(clicks), AudioCueExportAugmenter());
    const ExportContentOptions options({.includeClickTrack = true,
                                        .includeLinkedAudio = false,
                                        .includeAudioCues = false,
                                        .includeCountIn = true,
                                        .clickSoundSet = ClickSoundSet::tock,
                                        .metronomeVolumePercent = 80,
                                        .cueVolumePercent = 100});
    const auto projects =
        runTask(resolver.resolveProjects(SongExportSource{"song"}, options, ExportMp3Layout::singleFile));
    // The file the export writes for ffmpeg.
    const QTemporaryDir folder;
    const QString path = folder.filePath("input.wav");
    WorkProgress progress;
    writeMixedWaveFile(WaveFileEncoder(), OfflinePcmAudioRenderer::render(projects.at(0)), path,
                       ExportCancellation(), progress);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

TEST(GoldenRenderTest, AClickTrackRendersExactlyAsTheReference) {
    const QByteArray rendered = renderClickTrack();
    if (std::getenv("ZENTRIK_WRITE_GOLDEN")) {
        QFile out(kReference);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << out.errorString().toStdString();
        ASSERT_EQ(out.write(rendered), rendered.size());
        GTEST_SKIP() << "wrote " << kReference.toStdString();
    }
    QFile in(kReference);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << kReference.toStdString();
    const QByteArray reference = in.readAll();

    ASSERT_EQ(rendered.size(), reference.size()) << "the render's length changed";
    // 44-byte header, then interleaved 16-bit stereo frames.
    for (qsizetype i = 0; i < rendered.size(); ++i)
        ASSERT_EQ(rendered[i], reference[i])
            << (i < 44 ? "in the header at byte " : "at frame ") << (i < 44 ? i : (i - 44) / 4);
}

}  // namespace
}  // namespace zentrik
