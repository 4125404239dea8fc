// How often an export's progress reaches its listener: the whole export of
// the 5-minute song with a 5-minute backing track (as export_speed renders
// it), with the real ffmpeg, timing every progress value on the steady clock.
// Prints the values per second and the longest wait for a value, overall and
// while mixing (up to the mixed mark, 0.45) and while encoding (after it).
// Target: at least 10 values per second of wall time, that is no wait above
// 100 ms once the source is resolved. Build it optimised: cmake --preset
// release && cmake --build build-release --target export_progress. With
// --quick, one run instead of five; --dump prints every value with its time.

#include "export_bench_song.h"

#include <QCoreApplication>
#include <QCoro/QCoroAsyncGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace zentrik;
using namespace zentrik::bench;
using Clock = std::chrono::steady_clock;

// Where the mix ends and the encoding begins on the progress scale of a
// single-file export.
constexpr double kMixedMark = 0.45;

struct Report {
    double at = 0;  // seconds since the start
    double value = 0;
};

struct RunFigures {
    double seconds = 0;
    std::size_t values = 0;
    double longestWait = 0;        // ms, from the first value (0.15) to the end
    double longestMixWait = 0;     // ms, waits that end at or below the mixed mark
    double longestEncodeWait = 0;  // ms, waits that end above it
    double resolveSeconds = 0;     // until the first value
};

QCoro::Task<void> record(QCoro::AsyncGenerator<double> stream, Clock::time_point start,
                         std::vector<Report> &reports, bool dump) {
    QCORO_FOREACH(const double value, stream) {
        reports.push_back({std::chrono::duration<double>(Clock::now() - start).count(), value});
        if (dump) std::printf("%.3f s %.4f\n", reports.back().at, value);
    }
}

RunFigures figuresOf(const std::vector<Report> &reports, double seconds) {
    RunFigures figures{.seconds = seconds, .values = reports.size()};
    if (reports.empty()) return figures;
    figures.resolveSeconds = reports.front().at;
    for (std::size_t i = 1; i < reports.size(); ++i) {
        const double wait = (reports[i].at - reports[i - 1].at) * 1000.0;
        figures.longestWait = std::max(figures.longestWait, wait);
        double &stage = reports[i].value <= kMixedMark ? figures.longestMixWait : figures.longestEncodeWait;
        stage = std::max(stage, wait);
    }
    return figures;
}

double medianOf(std::vector<RunFigures> runs, double RunFigures::*field) {
    std::sort(runs.begin(), runs.end(),
              [field](const auto &a, const auto &b) { return a.*field < b.*field; });
    return runs[runs.size() / 2].*field;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = QCoreApplication::arguments().contains("--quick") ? 1 : 5;
    const bool dump = QCoreApplication::arguments().contains("--dump");
    const QTemporaryDir folder;
    const QString track = folder.filePath("track.wav");
    writeBackingTrack(track);

    const SongExportServices services(fiveMinuteSong(track));
    const auto engine = services.createEngine();
    std::vector<RunFigures> figures;
    for (int run = 0; run < runs; ++run) {
        std::vector<Report> reports;
        const auto start = Clock::now();
        QCoro::waitFor(record(
            engine->exportToMp3(
                kEverything, ExportMp3Layout::singleFile, [](const auto &) {},
                folder.filePath("export.mp3").toStdString(), SongExportSource{"song"}, ExportCancellation()),
            start, reports, dump));
        figures.push_back(figuresOf(reports, std::chrono::duration<double>(Clock::now() - start).count()));
    }

    std::printf("export_progress: a 5-minute song with a 5-minute backing track, median of %d runs\n", runs);
    const double seconds = medianOf(figures, &RunFigures::seconds);
    const double values = static_cast<double>(figures[figures.size() / 2].values);
    std::printf("  export             %7.3f s, source resolved after %.3f s\n", seconds,
                medianOf(figures, &RunFigures::resolveSeconds));
    std::printf("  progress values    %7.0f, %.1f per second (target at least 10)\n", values,
                values / seconds);
    std::printf("  longest wait       %7.1f ms after the source is resolved (target at most 100)\n",
                medianOf(figures, &RunFigures::longestWait));
    std::printf("    while mixing     %7.1f ms\n", medianOf(figures, &RunFigures::longestMixWait));
    std::printf("    while encoding   %7.1f ms\n", medianOf(figures, &RunFigures::longestEncodeWait));
    return 0;
}
