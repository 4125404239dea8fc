// Time to build a song's beat map. The database open builds one for every
// song, so a typical song must stay far below a millisecond.

#include "core/timing/song_playback_beatmap.h"
#include "sample_songs.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace zentrik {
namespace {

using bench::tone;
using bench::twoBarEnding;

// 300 notation bars, a 2-bar count-in, four 8-bar loops played twice (three of
// them with a 2-bar ending), a tempo change every 32 bars, a cued marker every
// 16 bars and an accent pattern every 4 bars.
Song typicalSong() {
    std::vector<SongLoop> loops;
    for (int i = 0; i < 4; ++i) {
        const auto start = 40 + i * 60;
        std::vector<SongLoopAlternativeEnding> endings;
        if (i < 3) endings.push_back(twoBarEnding("ending" + std::to_string(i), 2));
        loops.push_back(SongLoop({.id = "loop" + std::to_string(i),
                                  .startBar = start,
                                  .endBar = start + 7,
                                  .repeatCount = 1,
                                  .alternativeEndings = std::move(endings)}));
    }
    std::vector<SongTempoChange> changes;
    std::vector<SongEvent> events;
    std::vector<SongBarBeatPattern> patterns;
    for (std::int64_t bar = 1; bar <= 300; ++bar) {
        const auto id = std::to_string(bar);
        if (bar % 32 == 0) {
            changes.push_back(SongTempoChange(
                {.id = "t" + id, .barIndex = bar, .bpm = 100 + bar / 8, .beatsPerBar = 4, .beatUnit = 4}));
        }
        if (bar % 16 == 1) {
            events.push_back(SongEvent({.id = "e" + id,
                                        .barIndex = bar,
                                        .label = "Part " + id,
                                        .audioCue = tone(),
                                        .audioCueBarsBefore = 1}));
        }
        if (bar % 4 == 1) {
            patterns.push_back(
                SongBarBeatPattern({.id = "p" + id,
                                    .barIndex = bar,
                                    .accents = {AccentLevel::high, AccentLevel::low, AccentLevel::normal},
                                    .subdivision = Subdivision::two}));
        }
    }
    return Song({.id = "song",
                 .title = "Benchmark",
                 .createdAt = DateTime{},
                 .startBpm = 100,
                 .beatsPerBar = 4,
                 .beatUnit = 4,
                 .countInBars = 2,
                 .endBar = 300,
                 .tempoChanges = std::move(changes),
                 .loops = std::move(loops),
                 .songEvents = std::move(events),
                 .beatPatterns = std::move(patterns)});
}

void buildBeatmap(benchmark::State &state, const Song &song) {
    const SongPlaybackBeatmapBuilder builder;
    std::size_t bars = 0;
    for (auto _ : state) {
        const auto beatmap = builder.build(song);
        bars = beatmap.entries().size();
        benchmark::DoNotOptimize(bars);
    }
    state.counters["playbackBars"] = static_cast<double>(bars);
}

void typical300BarSong(benchmark::State &state) {
    buildBeatmap(state, typicalSong());
}
BENCHMARK(typical300BarSong)->Unit(benchmark::kMicrosecond);

// The longest song a save accepts: the worst case of one database-open rebuild.
void longestAcceptedSong(benchmark::State &state) {
    buildBeatmap(state, typicalSong().copyWith({.countInBars = 0, .endBar = 100'000 - 32 - 6}));
}
BENCHMARK(longestAcceptedSong)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zentrik

BENCHMARK_MAIN();
