/*
 * Beat maps built from small songs are turned into elapsed time and total duration, and the
 * results are checked to the microsecond. The mapper adds up the lengths of the bars before the
 * one asked for, so the expected values follow from tempo and meter alone. Tempo faults pass
 * through the builder and surface in the mapper, once a bar's length is needed.
 */
#include "core/timing/song_playback_timeline_mapper.h"

#include "core/errors.h"
#include "core/timing/song_playback_beatmap.h"

#include "song_fixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace zentrik {
namespace {

using namespace zentrik::testing;
using std::chrono::microseconds;

SongBeatmap beatmapOf(const Song &song) {
    return SongPlaybackBeatmapBuilder().build(song);
}

TEST(SongPlaybackTimelineMapperTest, ElapsedSumsTheBarsBefore) {
    const SongPlaybackTimelineMapper mapper;
    // At 120 BPM in 4/4 a beat lasts 500000 µs and a bar 2000000 µs.
    const auto beatmap = beatmapOf(plainSong(2).copyWith({.startBpm = 120}));
    // Bars below 1 count as the start and bars past the end as the full length, so 3, 4 and the
    // largest integer agree. At the smallest integer, even subtracting 1 from the bar would
    // overflow.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {std::numeric_limits<std::int64_t>::min(), 0},
        {0, 0},
        {1, 0},
        {2, 2'000'000},
        {3, 4'000'000},
        {4, 4'000'000},
        {std::numeric_limits<std::int64_t>::max(), 4'000'000},
    };
    for (const auto &[bar, micros] : cases) {
        EXPECT_EQ(mapper.calculateBeatmapElapsedAtPlaybackBar(beatmap, bar), microseconds(micros)) << bar;
    }
    EXPECT_EQ(mapper.calculateBeatmapDuration(beatmap), microseconds(4'000'000));
}

TEST(SongPlaybackTimelineMapperTest, EachBarIsItsRoundedBeatTimesItsBeats) {
    // Rounding happens per beat, before multiplying. Nine unrounded eighths would come to exactly
    // 3000000 µs, 3 µs more than expected here.
    const SongPlaybackTimelineMapper mapper;
    // 90 BPM in eighths: a beat of 333333 µs, so three 3/8 bars last 2999997 µs.
    EXPECT_EQ(mapper.calculateBeatmapDuration(
                  beatmapOf(plainSong(3).copyWith({.startBpm = 90, .beatsPerBar = 3, .beatUnit = 8}))),
              microseconds(2'999'997));
    // Count-in and nine bars at 100 4/4 (2.4 s each), two ending-carried bars at
    // 120 3/4 (1.5 s), one bar at 90 4/4 (4 x 666667 µs).
    const auto song = plainSong(6).copyWith(
        {.countInBars = 2,
         .tempoChanges = std::vector{tempoChange("t6", 6, 90, 4, 4)},
         .loops = std::vector{loop(
             "L", 3, 4, 1,
             {ending("A", 1, 1), ending("B", 2, 1, {.tempoChanges = {tempoChange("tB", 1, 120, 3, 4)}})})}});
    const auto beatmap = beatmapOf(song);
    // Bar 12 starts after 9 x 2.4 s and 2 x 1.5 s, which is 24.6 s. The duration adds the last
    // bar's 2666668 µs.
    EXPECT_EQ(mapper.calculateBeatmapElapsedAtPlaybackBar(beatmap, 12), microseconds(24'600'000));
    EXPECT_EQ(mapper.calculateBeatmapDuration(beatmap), microseconds(27'266'668));
}

TEST(SongPlaybackTimelineMapperTest, AnEmptyBeatMapLastsNothing) {
    EXPECT_EQ(SongPlaybackTimelineMapper().calculateBeatmapDuration(SongBeatmap({})), microseconds(0));
}

TEST(SongPlaybackTimelineMapperTest, ABarWithoutTempoIsAnInvalidArgument) {
    const SongPlaybackTimelineMapper mapper;
    // The builder accepts both songs; the error comes from the mapper.
    const std::pair<Song, const char *> cases[] = {
        {plainSong(2).copyWith({.startBpm = 0}), "Invalid argument (bpm): must be at least 1: 0"},
        {plainSong(2).copyWith({.beatUnit = 0}), "Invalid argument (beatUnit): must be at least 1: 0"},
    };
    for (const auto &[song, text] : cases) {
        const auto beatmap = beatmapOf(song);
        // The first bar starts at zero without any arithmetic; the second needs the first's length.
        EXPECT_EQ(mapper.calculateBeatmapElapsedAtPlaybackBar(beatmap, 1), microseconds(0));
        // Caught by hand because the message is compared as well as the type.
        try {
            mapper.calculateBeatmapDuration(beatmap);
            ADD_FAILURE() << "no error for " << text;
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(errorText(error), text);
        }
    }
}

}  // namespace
}  // namespace zentrik
