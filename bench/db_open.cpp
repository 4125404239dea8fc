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

using bench::tone;
using bench::twoBarEnding;

// Every third cue spoken.
AudioCue cue(std::int64_t i) {
    if (i % 3 == 0)
        return AudioCue({.type = AudioCueType::voice, .voiceText = "Section", .volumePercent = 90});
    return tone();
}

// About 100 notation bars (a pop song), a 1-bar count-in, three tempo
// changes, two loops with alternative endings, six cued section markers and
// an accent pattern every 8 bars: some 120 playback bars.
Song realisticSong(int n) {
    const std::string id = "song-" + std::to_string(n);
    const std::int64_t endBar = 90 + n % 20;
    std::vector<SongTempoChange> changes;
    for (std::int64_t bar : {17, 49, 81})
        changes.push_back(SongTempoChange({.id = id + "-t" + std::to_string(bar),
                                           .barIndex = bar,
                                           .bpm = 100 + bar / 4,
                                           .beatsPerBar = bar == 49 ? 3 : 4,
                                           .beatUnit = 4}));
    std::vector<SongEvent> events;
    for (std::int64_t i = 0; i < 6; ++i)
        events.push_back(SongEvent({.id = id + "-e" + std::to_string(i),
                                    .barIndex = 1 + i * 16,
                                    .label = "Part " + std::to_string(i + 1),
                                    .audioCue = cue(i),
                                    .audioCueBarsBefore = 1}));
    std::vector<SongBarBeatPattern> patterns;
    for (std::int64_t bar = 1; bar <= endBar; bar += 8)
        patterns.push_back(SongBarBeatPattern(
            {.id = id + "-p" + std::to_string(bar),
             .barIndex = bar,
             .accents = {AccentLevel::high, AccentLevel::normal, AccentLevel::low, AccentLevel::normal},
             .subdivision = Subdivision::two}));
    return Song({.id = id,
                 .title = "Song " + std::to_string(n),
                 .createdAt = DateTime(std::chrono::seconds(1700000000 + n)),
                 .startBpm = 100 + n % 60,
                 .beatsPerBar = 4,
                 .beatUnit = 4,
                 .countInBars = 1,
                 .endBar = endBar,
                 .tempoChanges = std::move(changes),
                 .loops = {SongLoop({.id = id + "-l1",
                                     .startBar = 9,
                                     .endBar = 16,
                                     .repeatCount = 1,
                                     .alternativeEndings = {twoBarEnding(id + "-l1-a1", 1)}}),
                           SongLoop({.id = id + "-l2",
                                     .startBar = 57,
                                     .endBar = 64,
                                     .repeatCount = 2,
                                     .alternativeEndings = {twoBarEnding(id + "-l2-a1", 1),
                                                            twoBarEnding(id + "-l2-a2", 2)}})},
                 .songEvents = std::move(events),
                 .beatPatterns = std::move(patterns)});
}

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
