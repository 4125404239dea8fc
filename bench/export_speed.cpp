// How long a whole export of a 5-minute song takes (tempo changes,
// subdivisions, cue tones, a 5-minute backing track generated here) against
// ffmpeg alone encoding the same intermediate WAV file, and the peak memory.
// The target: the export takes at most 1.25 times as long as ffmpeg alone.
// Build it optimised: cmake --preset release && cmake --build build-release
// --target export_speed. With --quick, one run instead of five.

#include "core/errors.h"
#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/core_export_engine.h"
#include "core/export/decoding_linked_audio_clip_loader.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/playback/wave_file_encoder.h"
#include "platform/desktop/process_ffmpeg_audio_export_client.h"

#include <QCoreApplication>
#include <QCoro/QCoroAsyncGenerator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

using namespace zentrik;
using Clock = std::chrono::steady_clock;

constexpr double kTrackSeconds = 300.0;

// Backing tracks stay where they are.
class UnchangedPathRepair final : public LinkedAudioPathRepairService {
public:
    QCoro::Task<LinkedAudioFile> repairIfNeeded(LinkedAudioFile file) const override { co_return file; }
};

class OneSongLoader final : public SongExportSourceLoader, public SetlistExportSourceLoader {
public:
    explicit OneSongLoader(Song song) : _song(std::move(song)) {}
    QCoro::Task<Song> loadSong(std::string) override { co_return Song(_song); }
    QCoro::Task<Setlist> loadSetlist(std::string id) override {
        throw StateError("Setlist not found: " + id);
    }

private:
    Song _song;
};

// Two detuned sines in stereo at 44.1 kHz, written as a 16-bit WAV file.
void writeBackingTrack(const QString &path) {
    const auto frames = static_cast<std::size_t>(kTrackSeconds * 44100);
    std::vector<float> samples(frames * 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double t = static_cast<double>(frame) / 44100.0;
        samples[2 * frame] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 220.0 * t));
        samples[2 * frame + 1] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * 221.5 * t));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the backing track");
    file.write(WaveFileEncoder().encode(2, samples));
}

AudioCue tone(AudioCueType type) {
    return AudioCue({.type = type, .volumePercent = 80});
}

// About 5 minutes: 40 bars of 4/4 at 120, 40 of 3/4 at 100, 86 of 4/4 at 140,
// with subdivisions on every third bar and a cue every eighth.
Song fiveMinuteSong(const QString &trackPath) {
    std::vector<SongBarBeatPattern> patterns;
    std::vector<SongEvent> events;
    const Subdivision subdivisions[] = {Subdivision::two, Subdivision::three, Subdivision::four};
    for (std::int64_t bar = 1; bar <= 166; ++bar) {
        const auto id = std::to_string(bar);
        if (bar % 3 == 0)
            patterns.emplace_back(SongBarBeatPattern::Fields{
                "p" + id, bar, {AccentLevel::high, AccentLevel::low}, subdivisions[bar / 3 % 3]});
        if (bar % 8 == 1)
            events.emplace_back(
                SongEvent::Fields{"e" + id, bar, "Part " + id,
                                  tone(bar % 16 == 1 ? AudioCueType::highPulse : AudioCueType::lowPulse), 1});
    }
    return Song(
        {.id = "song",
         .title = "Benchmark",
         .createdAt = DateTime{},
         .startBpm = 120,
         .beatsPerBar = 4,
         .beatUnit = 4,
         .countInBars = 2,
         .endBar = 166,
         .tempoChanges = {SongTempoChange({"t1", 41, 100, 3, 4}), SongTempoChange({"t2", 81, 140, 4, 4})},
         .loops = {},
         .songEvents = std::move(events),
         .beatPatterns = std::move(patterns),
         .linkedAudio = LinkedAudioFile({.filePath = trackPath.toStdString(),
                                         .displayName = "track.wav",
                                         .offsetMillis = 0,
                                         .volumePercent = 70,
                                         .playInLiveMode = true})});
}

const ExportContentOptions kEverything({.includeClickTrack = true,
                                        .includeLinkedAudio = true,
                                        .includeAudioCues = true,
                                        .includeCountIn = true,
                                        .clickSoundSet = ClickSoundSet::drumKit,
                                        .metronomeVolumePercent = 80,
                                        .cueVolumePercent = 80});

QCoro::Task<void> drain(QCoro::AsyncGenerator<double> stream) {
    QCORO_FOREACH(const double progress, stream) {
        (void)progress;
    }
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The intermediate WAV file the export hands to ffmpeg, made the same way.
QCoro::Task<void> writeIntermediateWave(const ExportProjectSourceResolver &resolver, QString path) {
    auto resolving =
        resolver.resolveProjects(SongExportSource{"song"}, kEverything, ExportMp3Layout::singleFile);
    const auto projects = co_await std::move(resolving);
    auto rendering = OfflinePcmAudioRenderer().render(projects.at(0));
    const RenderedAudioBuffer buffer = co_await std::move(rendering);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the intermediate WAV");
    file.write(WaveFileEncoder().encode(2, buffer.samples()));
}

double ffmpegAlone(const QString &input, const QString &output) {
    const auto start = Clock::now();
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-i", input, "-vn", "-codec:a", "libmp3lame", "-b:a", "192000", output});
    ffmpeg.waitForFinished(-1);
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + ffmpeg.readAllStandardError().toStdString());
    return secondsSince(start);
}

// The process's peak resident memory in MiB (ru_maxrss is in KiB on Linux,
// bytes on macOS). Children are left out: a child's figure counts the pages it
// shared with this process between fork and exec.
double peakMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#ifdef __APPLE__
    return static_cast<double>(usage.ru_maxrss) / (1024.0 * 1024.0);
#else
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = QCoreApplication::arguments().contains("--quick") ? 1 : 5;
    const QTemporaryDir folder;
    const QString track = folder.filePath("track.wav");
    writeBackingTrack(track);
    OneSongLoader loader(fiveMinuteSong(track));
    const AssetClickSoundClipLoader clicks;
    const DecodingLinkedAudioClipLoader linked;
    const ProcessFfmpegAudioExportClient ffmpeg;
    const UnchangedPathRepair unchanged;
    const auto engine = CoreExportEngineFactory::create({.songLoader = loader,
                                                         .setlistLoader = loader,
                                                         .linkedLoader = linked,
                                                         .clickLoader = clicks,
                                                         .ffmpegClient = ffmpeg,
                                                         .pathRepair = unchanged});

    // The intermediate WAV file first, so that the two measurements can take
    // turns and share whatever else the machine is doing.
    const ExportProjectSourceResolver resolver(loader, loader, LinkedAudioExportAugmenter(linked),
                                               ClickTrackExportAugmenter(clicks), AudioCueExportAugmenter());
    const QString intermediate = folder.filePath("intermediate.wav");
    QCoro::waitFor(writeIntermediateWave(resolver, intermediate));

    std::vector<double> exports;
    std::vector<double> alone;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        QCoro::waitFor(drain(engine->exportToMp3(
            kEverything, ExportMp3Layout::singleFile, [](const auto &) {},
            folder.filePath("export.mp3").toStdString(), SongExportSource{"song"}, ExportCancellation())));
        exports.push_back(secondsSince(start));
        alone.push_back(ffmpegAlone(intermediate, folder.filePath("alone.mp3")));
    }
    const double exportPeak = peakMebibytes();

    const double total = median(exports);
    const double encoding = median(alone);
    std::printf("export_speed: a %.0f s song with a %.0f s backing track, median of %d runs\n",
                QFile(folder.filePath("export.mp3")).size() * 8.0 / 192000.0, kTrackSeconds, runs);
    std::printf("  export total       %7.3f s\n", total);
    std::printf("  ffmpeg alone       %7.3f s (same intermediate WAV)\n", encoding);
    std::printf("  ratio              %7.3f (target at most 1.25)\n", total / encoding);
    std::printf("  peak memory        %7.1f MiB (the process)\n", exportPeak);
    return 0;
}
