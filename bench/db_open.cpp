// Time to open the database: the schema check and the rebuild of every song's
// beat map, which every start runs before the first database operation
// completes. Libraries of 100, 1000 and 5000 songs (or the sizes given as
// arguments); the cost per song should stay flat as the library grows.

#include "core/db/app_database.h"
#include "sample_songs.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// From making the database to the completion of its first job.
std::chrono::microseconds timeOpen(const std::string &path, std::int64_t &beatmapRows) {
    const auto start = std::chrono::steady_clock::now();
    AppDatabase database(path);
    beatmapRows = QCoro::waitFor(database.database().run([](zt::sqlite::Connection &connection) {
        return connection.queryOne("SELECT count(*) AS n FROM song_beatmap_entries")->get<std::int64_t>("n");
    }));
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace
}  // namespace zentrik

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    // Library sizes: the arguments, or 100, 1000 and 5000.
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {100, 1000, 5000};

    // The first open after the songs were written (as after a backup restore)
    // stores every beat map; later opens find them unchanged.
    constexpr int repeats = 5;
    std::printf("%7s %14s | %12s %12s | %14s %12s\n", "songs", "beat-map rows", "first ms", "us per song",
                "repeat ms (med)", "us per song");
    for (int songs : sizes) {
        QTemporaryDir folder;
        const std::string path = folder.filePath("zentrik.sqlite").toStdString();
        zentrik::fill(path, songs);
        std::int64_t rows = 0;
        const auto first = zentrik::timeOpen(path, rows);
        std::vector<std::chrono::microseconds> times;
        for (int run = 0; run < repeats; ++run) times.push_back(zentrik::timeOpen(path, rows));
        std::sort(times.begin(), times.end());
        const auto median = times[repeats / 2];
        std::printf("%7d %14lld | %12.1f %12.1f | %14.1f %12.1f\n", songs, static_cast<long long>(rows),
                    first.count() / 1000.0, static_cast<double>(first.count()) / songs,
                    median.count() / 1000.0, static_cast<double>(median.count()) / songs);
    }
    return 0;
}
