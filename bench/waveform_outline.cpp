// How long the song editor's waveform of an hour-long backing track takes,
// and how much memory it needs on the way: the desktop's waveform loader reads
// the file (a 16-bit stereo WAV at 44.1 kHz generated here) and the editor's
// strip reduces its outline to peaks, as LinkedAudioEditor does, off the UI
// thread. Targets: at most 2 s; peak resident memory at most 50 MB over the
// figure before.
//
// Build it optimised: cmake --preset release && cmake --build build-release
// --target waveform_outline. With --quick, a file of one minute.

#include "generated_audio.h"
#include "process_memory.h"

#include "async/clock.h"
#include "core/export/waveform_outline_loader.h"
#include "core/playback/system_mixer_client.h"
#include "features/linked_audio/linked_audio_waveform_data.h"
#include "mixer/mixer.h"
#include "support/null_output_backend.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv) {
    using namespace zentrik;
    QCoreApplication app(argc, argv);
    const bool quick = QCoreApplication::arguments().contains("--quick");
    const double seconds = quick ? 60.0 : 3600.0;
    const QTemporaryDir folder;
    const QString path = folder.filePath("hour.wav");
    bench::writeBackingTrack(path, seconds);

    zt::async::SteadyClock clock;
    zt::mixer::Mixer mixer(clock);
    testing::NullOutputBackend outputs;
    SystemMixerClient client(mixer, outputs);
    const WaveformOutlineLoader loader(client);
    const LinkedAudioFile file({.filePath = path.toStdString(),
                                .displayName = "hour.wav",
                                .offsetMillis = 0,
                                .volumePercent = 100,
                                .playInLiveMode = true});

    const double before = bench::residentMegabytes();
    bench::resetPeak();
    const auto start = std::chrono::steady_clock::now();
    const ExportAudioClip clip = testing::runTask(loader.loadClip(file));
    const LinkedAudioWaveformData waveform = LinkedAudioWaveformData::fromClip(clip);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double growth = bench::peakMegabytes() - before;

    std::printf("waveform_outline: a %.0f-minute WAV file, %d peaks over %lld ms\n", seconds / 60.0,
                waveform.peakCount(), static_cast<long long>(waveform.durationMillis()));
    std::printf(
        "waveform of a %s file: peak growth %.1f MB (target at most 50 MB), time %.2f s (target at "
        "most 2 s)\n",
        quick ? "1-minute" : "1-hour", growth, elapsed);
    return 0;
}
