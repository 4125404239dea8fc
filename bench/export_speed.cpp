// How fast and how lean an export is, on a 5-minute song (tempo changes,
// subdivisions, cue tones), click-only and with a 5-minute backing track
// generated here:
// - the export's own stage (render plus WAV file) of the click-only song
//   against klick rendering the same tempo map to a WAV file, in the same run
//   (target: at most 1.5 times klick);
// - the whole export against ffmpeg alone encoding the same intermediate WAV
//   file (target: at most 1.10 times);
// - the peak resident memory of a process that exports the song with its
//   backing track (target: at most 60 MB), and of one that exports a 2-hour
//   setlist of such songs, each with a backing track of its own, to one file
//   (target: at most 100 MB). Each runs in a child process of its own, so that
//   its peak is its own; ffmpeg's child process is not counted.
// The memory figures end in one line of the form
//   export_speed memory: song with backing track peak <x> MB, 2-hour setlist peak <y> MB
//
// Build it optimised: cmake --preset release && cmake --build build-release
// --target export_speed. Needs klick and ffmpeg on the search path
// (scripts/install-deps). With --quick, one run instead of five and a setlist
// of two songs instead of 24 (the line keeps its form; its setlist figure then
// means little).

#include "export_bench_song.h"
#include "process_memory.h"

#include "core/export/mixed_wave_file.h"
#include "core/export/offline_pcm_audio_renderer.h"

#include <QCoreApplication>
#include <QCoro/QCoroAsyncGenerator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace zentrik;
using namespace zentrik::bench;
using Clock = std::chrono::steady_clock;

// Songs in the full setlist: 24 songs of about 5 minutes make 2 hours.
constexpr int kSetlistSongs = 24;
constexpr int kQuickSetlistSongs = 2;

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

// The export's stage before ffmpeg: the mix written block by block as the
// intermediate WAV file, as the export writes it.
double renderAndWriteWave(const ResolvedExportProject &project, const QString &path) {
    const auto start = Clock::now();
    WorkProgress progress;
    writeMixedWaveFile(WaveFileEncoder(), OfflinePcmAudioRenderer::render(project), path,
                       ExportCancellation(), progress);
    return secondsSince(start);
}

double runProgram(const QString &program, const QStringList &arguments) {
    const auto start = Clock::now();
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() +
                                 " failed: " + process.readAllStandardError().toStdString());
    return secondsSince(start);
}

// klick rendering the song's tempo map to a 44.1 kHz WAV file.
double klickAlone(const QString &map, const QString &output) {
    return runProgram("klick", {"-W", output, "-r", "44100", "-f", map});
}

double ffmpegAlone(const QString &input, const QString &output) {
    return runProgram("ffmpeg", {"-y", "-loglevel", "error", "-i", input, "-vn", "-codec:a", "libmp3lame",
                                 "-b:a", "192000", output});
}

void exportWhole(const SongExportServices &services, ExportSource source, const QString &output) {
    const auto engine = services.createEngine();
    QCoro::waitFor(drain(engine->exportToMp3(
        kEverything, ExportMp3Layout::singleFile, [](const auto &) {}, output.toStdString(),
        std::move(source), ExportCancellation())));
}

struct StageFigures {
    double stage = 0;
    double klick = 0;
};

// The click-only song's stage and klick, taking turns.
StageFigures measureStage(const QTemporaryDir &folder, int runs) {
    const SongExportServices services(fiveMinuteSong(std::nullopt));
    const ExportProjectSourceResolver resolver(
        services.loader, services.loader, LinkedAudioExportAugmenter(services.linked),
        ClickTrackExportAugmenter(services.clicks), AudioCueExportAugmenter());
    const QString map = folder.filePath("tempo_map.txt");
    QFile mapFile(map);
    if (!mapFile.open(QIODevice::WriteOnly) || mapFile.write(kFiveMinuteKlickMap) < 0)
        throw std::runtime_error("cannot write the tempo map");
    mapFile.close();
    std::vector<double> stages;
    std::vector<double> klicks;
    for (int run = 0; run < runs; ++run) {
        const ResolvedExportProject project = wait(resolve(resolver));
        stages.push_back(renderAndWriteWave(project, folder.filePath("stage.wav")));
        klicks.push_back(klickAlone(map, folder.filePath("klick.wav")));
    }
    return {median(stages), median(klicks)};
}

struct ExportFigures {
    double exportTotal = 0;
    double ffmpegAlone = 0;
};

// Whole exports and ffmpeg alone on the same intermediate WAV, taking turns.
ExportFigures measureExport(const std::optional<QString> &track, const QTemporaryDir &folder, int runs) {
    const SongExportServices services(fiveMinuteSong(track));
    const ExportProjectSourceResolver resolver(
        services.loader, services.loader, LinkedAudioExportAugmenter(services.linked),
        ClickTrackExportAugmenter(services.clicks), AudioCueExportAugmenter());
    const QString intermediate = folder.filePath("intermediate.wav");
    renderAndWriteWave(wait(resolve(resolver)), intermediate);
    std::vector<double> exports;
    std::vector<double> alone;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        exportWhole(services, SongExportSource{"song"}, folder.filePath("export.mp3"));
        exports.push_back(secondsSince(start));
        alone.push_back(ffmpegAlone(intermediate, folder.filePath("alone.mp3")));
    }
    return {median(exports), median(alone)};
}

// A child process's part: one whole export, then its peak resident memory
// on standard output.
int runMemoryCase(const QString &kind, const QString &folder, int setlistSongs) {
    const QString track = folder + "/track.wav";
    if (kind == "song") {
        exportWhole(SongExportServices(fiveMinuteSong(track)), SongExportSource{"song"},
                    folder + "/song.mp3");
    } else {
        std::vector<Song> songs;
        for (int n = 1; n <= setlistSongs; ++n) {
            // A file of its own per song (a hard link: no disk space).
            const QString own = folder + QStringLiteral("/track-%1.wav").arg(n);
            if (!QFile::exists(own))
                std::filesystem::create_hard_link(track.toStdString(), own.toStdString());
            songs.push_back(fiveMinuteSong(own, "song-" + std::to_string(n)));
        }
        const Setlist setlist = setlistOf(songs);
        exportWhole(SongExportServices(std::move(songs), setlist), SetlistExportSource{"set"},
                    folder + "/set.mp3");
    }
    std::printf("peak %.1f\n", peakMegabytes());
    return 0;
}

double memoryOf(const QString &kind, const QString &folder, int setlistSongs) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--memory-case", kind, folder, QString::number(setlistSongs)});
    child.waitForFinished(-1);
    const QString output = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !output.startsWith("peak "))
        throw std::runtime_error("the " + kind.toStdString() +
                                 " memory case failed: " + child.readAllStandardError().toStdString());
    return output.mid(5).toDouble();
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (const auto at = arguments.indexOf("--memory-case"); at >= 0 && at + 3 < arguments.size())
        return runMemoryCase(arguments[at + 1], arguments[at + 2], arguments[at + 3].toInt());

    const bool quick = arguments.contains("--quick");
    const int runs = quick ? 1 : 5;
    const int setlistSongs = quick ? kQuickSetlistSongs : kSetlistSongs;
    const QTemporaryDir folder;
    const QString track = folder.filePath("track.wav");
    writeBackingTrack(track);

    const StageFigures stage = measureStage(folder, runs);
    const ExportFigures clickOnly = measureExport(std::nullopt, folder, runs);
    const ExportFigures withTrack = measureExport(track, folder, runs);
    const double songPeak = memoryOf("song", folder.path(), setlistSongs);
    const double setlistPeak = memoryOf("setlist", folder.path(), setlistSongs);

    std::printf("export_speed: a 5-minute song, median of %d runs\n", runs);
    std::printf(
        "click-only song, render + WAV %.3f s, klick on the same tempo map %.3f s: %.2f x (target at "
        "most 1.5)\n",
        stage.stage, stage.klick, stage.stage / stage.klick);
    const auto printExport = [](const char *name, const ExportFigures &figures) {
        std::printf(
            "%s, whole export %.3f s, ffmpeg alone on the same WAV %.3f s: %.3f x (target at most "
            "1.10)\n",
            name, figures.exportTotal, figures.ffmpegAlone, figures.exportTotal / figures.ffmpegAlone);
    };
    printExport("click-only song", clickOnly);
    printExport("song with backing track", withTrack);
    std::printf("memory targets: song with backing track at most 60 MB, 2-hour setlist at most 100 MB%s\n",
                quick ? " (quick run: a setlist of 2 songs)" : "");
    std::printf("export_speed memory: song with backing track peak %.1f MB, 2-hour setlist peak %.1f MB\n",
                songPeak, setlistPeak);
    return 0;
}
