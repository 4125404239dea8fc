// Time to open the database: the schema check and the rebuild of every song's
// beat map, which every start runs before the first database operation
// completes. Libraries of 100, 1000, 5000 and 10,000 songs (or the sizes given
// as arguments); the cost per song should stay flat as the library grows.

#include "core/db/app_database.h"
#include "sample_songs.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace zentrik {
namespace {

using bench::realisticSong;

void fill(const std::string &path, int songs) {
    AppDatabase database(path);
    QCoro::waitFor(database.transaction([songs](zt::sqlite::Connection &connection) {
        for (int n = 0; n < songs; ++n) SongDao::saveSong(connection, realisticSong(n));
    }));
}

// Wall time and the process's CPU time of one open: on a shared machine the
// CPU time shows the cost when other work delays the open.
struct OpenTime {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    bool operator<(const OpenTime &other) const { return wallSeconds < other.wallSeconds; }
};

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// From making the database to the completion of its first job.
OpenTime timeOpen(const std::string &path, std::int64_t &beatmapRows) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    AppDatabase database(path);
    beatmapRows = QCoro::waitFor(database.database().run([](zt::sqlite::Connection &connection) {
        return connection.queryOne("SELECT count(*) AS n FROM song_beatmap_entries")->get<std::int64_t>("n");
    }));
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            processCpuSeconds() - cpuStart};
}

}  // namespace
}  // namespace zentrik

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    // Library sizes: the arguments, or 100, 1000, 5000 and 10,000.
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {100, 1000, 5000, 10000};

    // The first open after the songs were written (as after a backup restore:
    // every beat map lost) stores every beat map; later opens find them
    // unchanged. Targets for 1000 songs: a repeat open within 0.3 s, the first
    // within 0.5 s; both linear in the number of songs.
    constexpr int repeats = 5;
    std::printf("%7s %14s | %10s %10s %12s | %15s %10s %12s\n", "songs", "beat-map rows", "first ms",
                "cpu ms", "us per song", "repeat ms (med)", "cpu ms", "us per song");
    for (int songs : sizes) {
        QTemporaryDir folder;
        const std::string path = folder.filePath("zentrik.sqlite").toStdString();
        zentrik::fill(path, songs);
        std::int64_t rows = 0;
        const auto first = zentrik::timeOpen(path, rows);
        std::vector<zentrik::OpenTime> times;
        for (int run = 0; run < repeats; ++run) times.push_back(zentrik::timeOpen(path, rows));
        std::sort(times.begin(), times.end());
        const auto median = times[repeats / 2];
        std::printf("%7d %14lld | %10.1f %10.1f %12.1f | %15.1f %10.1f %12.1f\n", songs,
                    static_cast<long long>(rows), first.wallSeconds * 1e3, first.cpuSeconds * 1e3,
                    first.wallSeconds * 1e6 / songs, median.wallSeconds * 1e3, median.cpuSeconds * 1e3,
                    median.wallSeconds * 1e6 / songs);
        if (songs == 1000)
            std::printf(
                "  1000 songs: first open after every beat map was lost %.3f s (target <= 0.5 s), "
                "open %.3f s (target <= 0.3 s)\n",
                first.wallSeconds, median.wallSeconds);
    }
    return 0;
}
