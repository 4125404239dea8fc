// How long a whole export of a 5-minute song takes (tempo changes,
// subdivisions, cue tones) against ffmpeg alone encoding the same
// intermediate WAV file, for a click-only song and for the same song with a
// 5-minute backing track generated here; how long the export's own stage
// (render plus WAV file) takes against a minimal loop that only writes as
// many 16-bit samples to a file; and the peak memory of that stage against
// the mix buffer. Targets: render plus WAV at most 1.5 times the minimal
// loop; the whole export at most 1.15 times ffmpeg alone; the stage's peak
// memory at most the mix buffer plus 20% (click-only song: a backing track's
// decoded samples come on top).
// Build it optimised: cmake --preset release && cmake --build build-release
// --target export_speed. With --quick, one run instead of five.

#include "export_bench_song.h"

#include "core/errors.h"
#include "core/export/asset_click_sound_clip_loader.h"
#include "core/export/core_export_engine.h"
#include "core/export/decoding_linked_audio_clip_loader.h"
#include "core/files/linked_audio_path_repair_service.h"
#include "core/playback/wave_file_encoder.h"
#include "fileio/write_all.h"
#include "platform/desktop/process_ffmpeg_audio_export_client.h"

#include <QCoreApplication>
#include <QCoro/QCoroAsyncGenerator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zentrik;
using Clock = std::chrono::steady_clock;
using namespace zentrik::bench;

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

template <typename T>
QCoro::Task<void> store(QCoro::Task<T> task, std::optional<T> &result) {
    result.emplace(co_await std::move(task));
}

// QCoro::waitFor for results that have no default value.
template <typename T>
T wait(QCoro::Task<T> task) {
    std::optional<T> result;
    QCoro::waitFor(store(std::move(task), result));
    return std::move(*result);
}

QCoro::Task<ResolvedExportProject> resolve(const ExportProjectSourceResolver &resolver) {
    auto resolving =
        resolver.resolveProjects(SongExportSource{"song"}, kEverything, ExportMp3Layout::singleFile);
    const auto projects = co_await std::move(resolving);
    co_return projects.at(0);
}

QCoro::Task<RenderedAudioBuffer> render(ResolvedExportProject project) {
    auto rendering = OfflinePcmAudioRenderer().render(std::move(project));
    co_return co_await std::move(rendering);
}

// The WAV file as the export writes it: piece by piece from the mix.
void writeWave(const RenderedAudioBuffer &buffer, const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the WAV file");
    WaveFileEncoder().encodeInPieces(buffer.channelCount(), buffer.samples(),
                                     [&file](std::string_view piece) { zt::fileio::writeAll(file, piece); });
}

// The floor beneath any WAV stage: as many bytes written in 64 KiB blocks
// from one buffer, computing nothing. Printed for reference.
double blockWriteFloor(std::size_t samples, const QString &path) {
    const auto start = Clock::now();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the WAV file");
    const std::vector<char> block(65536, '\0');
    for (std::size_t left = samples * 2 + 44; left > 0;) {
        const std::size_t size = std::min(left, block.size());
        zt::fileio::writeAll(file, std::string_view(block.data(), size));
        left -= size;
    }
    file.close();
    return secondsSince(start);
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

// The reference for the WAV stage: a minimal loop that only writes as many
// 16-bit samples (and a header's worth of bytes) to a file, one sample at a
// time through the C library's buffered stream, computing nothing.
double minimalWriteLoop(std::size_t samples, const QString &path) {
    const auto start = Clock::now();
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write the WAV file");
    const char header[44] = {};
    std::fwrite(header, 1, sizeof header, file);
    for (std::size_t i = 0; i < samples; ++i) {
        const auto sample = static_cast<std::int16_t>(i);
        std::fwrite(&sample, sizeof sample, 1, file);
    }
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write the WAV file");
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

// The resident memory now, in MiB (Linux; 0 where /proc is missing).
double residentMebibytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0;
    double resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct SongFigures {
    double renderAndWave = 0;
    double minimalLoop = 0;
    double blockFloor = 0;
    double exportTotal = 0;
    double ffmpegAlone = 0;
    double mixMebibytes = 0;
    double stageGrowthMebibytes = 0;
};

// Times one song: the render and WAV stage against the minimal loop, then
// whole exports and ffmpeg alone taking turns. The stage comes first, so that
// the peak memory it reaches is its own.
SongFigures measure(const std::optional<QString> &track, const QTemporaryDir &folder, int runs) {
    const SongExportServices services(fiveMinuteSong(track));
    const ExportProjectSourceResolver resolver(
        services.loader, services.loader, LinkedAudioExportAugmenter(services.linked),
        ClickTrackExportAugmenter(services.clicks), AudioCueExportAugmenter());
    const QString intermediate = folder.filePath("intermediate.wav");
    SongFigures figures;
    std::vector<double> stages;
    std::vector<double> loops;
    std::vector<double> floors;
    for (int run = 0; run < runs; ++run) {
        const ResolvedExportProject project = wait(resolve(resolver));
        const double before = residentMebibytes();
        const auto start = Clock::now();
        const RenderedAudioBuffer buffer = wait(render(project));
        writeWave(buffer, intermediate);
        stages.push_back(secondsSince(start));
        if (run == 0) {
            figures.stageGrowthMebibytes = peakMebibytes() - before;
            figures.mixMebibytes = static_cast<double>(buffer.samples().size_bytes()) / (1024.0 * 1024.0);
        }
        loops.push_back(minimalWriteLoop(buffer.samples().size(), folder.filePath("loop.wav")));
        floors.push_back(blockWriteFloor(buffer.samples().size(), folder.filePath("loop.wav")));
    }
    const auto engine = services.createEngine();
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
    figures.renderAndWave = median(stages);
    figures.minimalLoop = median(loops);
    figures.blockFloor = median(floors);
    figures.exportTotal = median(exports);
    figures.ffmpegAlone = median(alone);
    return figures;
}

void print(const char *name, const SongFigures &figures) {
    std::printf("%s\n", name);
    std::printf("  render + WAV       %7.3f s\n", figures.renderAndWave);
    std::printf("  minimal write loop %7.3f s (as many 16-bit samples, one buffered write each)\n",
                figures.minimalLoop);
    std::printf("  ratio              %7.3f (target at most 1.5)\n",
                figures.renderAndWave / figures.minimalLoop);
    std::printf("  block-write floor  %7.3f s (the same bytes in 64 KiB writes; ratio %.1f)\n",
                figures.blockFloor, figures.renderAndWave / figures.blockFloor);
    std::printf("  export total       %7.3f s\n", figures.exportTotal);
    std::printf("  ffmpeg alone       %7.3f s (same intermediate WAV)\n", figures.ffmpegAlone);
    std::printf("  ratio              %7.3f (target at most 1.15)\n",
                figures.exportTotal / figures.ffmpegAlone);
    std::printf(
        "  stage peak memory  %7.1f MiB over the start, mix buffer %.1f MiB: %.2f x (target at most 1.2)\n",
        figures.stageGrowthMebibytes, figures.mixMebibytes,
        figures.stageGrowthMebibytes / figures.mixMebibytes);
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = QCoreApplication::arguments().contains("--quick") ? 1 : 5;
    const QTemporaryDir folder;
    // The click-only song first: its stage's memory is measured before the
    // backing track exists.
    const SongFigures clickOnly = measure(std::nullopt, folder, runs);
    const QString track = folder.filePath("track.wav");
    writeBackingTrack(track);
    const SongFigures withTrack = measure(track, folder, runs);

    std::printf("export_speed: a 5-minute song, median of %d runs\n", runs);
    print("click-only song", clickOnly);
    print("with a 5-minute backing track (decoded before the stage, so not in its memory figure)", withTrack);
    return 0;
}
