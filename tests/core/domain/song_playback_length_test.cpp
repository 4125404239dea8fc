/*
 * Checks how many bars a song plays once its count-in, loops and alternative endings are unrolled,
 * and in which order its loops are taken. Small builders create songs that differ only in what
 * affects the length, and a table pairs each song with its expected count. The extreme rows
 * require the sum to stop at the largest 64-bit value instead of overflowing.
 */
#include "core/domain/song_playback_length.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zentrik {
namespace {

SongLoopAlternativeEnding ending(std::string id, std::int64_t pass, std::int64_t length) {
    return SongLoopAlternativeEnding({.id = id,
                                      .repeatPass = pass,
                                      .lengthBars = length,
                                      .tempoChanges = {},
                                      .songEvents = {},
                                      .beatPatterns = {}});
}

// The repeat count is the number of extra passes: bars 1-4 with a count of 1 play twice, which is
// 8 bars, and a count of -1 leaves no pass at all.
SongLoop loop(std::string id, std::int64_t start, std::int64_t end, std::int64_t repeats,
              std::vector<SongLoopAlternativeEnding> endings = {}) {
    return SongLoop(
        {.id = id, .startBar = start, .endBar = end, .repeatCount = repeats, .alternativeEndings = endings});
}

Song song(std::int64_t countIn, std::int64_t endBar, std::vector<SongLoop> loops) {
    return Song({.id = "s",
                 .title = "Song",
                 .createdAt = DateTime{},
                 .startBpm = 100,
                 .beatsPerBar = 4,
                 .beatUnit = 4,
                 .countInBars = countIn,
                 .endBar = endBar,
                 .tempoChanges = {},
                 .loops = loops,
                 .songEvents = {},
                 .beatPatterns = {}});
}

TEST(SongPlaybackLengthTest, CountsTheBarsTheBeatMapLaysOut) {
    constexpr std::int64_t maxInt = std::numeric_limits<std::int64_t>::max();
    // An ending adds its own length after the pass it names. With bars 1-2 played twice and
    // endings of 3 and 5 bars both on pass 2, only the first counts: 4 + 3, plus bars 3-4, gives
    // 9. An ending for pass 3 of a two-pass loop adds nothing.
    const struct {
        const char *label;
        Song song;
        std::int64_t bars;
    } cases[] = {
        {"empty song", song(0, 0, {}), 0},
        {"plain bars and count-in", song(2, 6, {}), 8},
        {"negative count-in plays none", song(-3, 6, {}), 6},
        // Count-in 2, bars 1-2, loop 3-4 twice with a one-bar ending after each pass, bars 5-6.
        {"two endings", song(2, 6, {loop("l", 3, 4, 1, {ending("a", 1, 1), ending("b", 2, 1)})}), 12},
        {"loop at bar 1", song(0, 8, {loop("l", 1, 4, 1)}), 12},
        {"one-bar loop repeated twice", song(0, 5, {loop("l", 3, 3, 2)}), 7},
        {"repeat count 0 plays once", song(0, 5, {loop("l", 2, 3, 0)}), 5},
        {"negative repeat count plays no pass", song(0, 5, {loop("l", 2, 3, -1)}), 3},
        {"only the first ending of a pass plays",
         song(0, 4, {loop("l", 1, 2, 1, {ending("a", 2, 3), ending("b", 2, 5)})}), 9},
        {"ending for a pass that is never played", song(0, 4, {loop("l", 1, 2, 1, {ending("a", 3, 9)})}), 6},
        {"loops unroll by start bar, not list order", song(0, 12, {loop("b", 9, 12, 1), loop("a", 1, 4, 1)}),
         20},
        // 1-8 twice, then 5-10 twice from its own start, then 11-12.
        {"overlapping loops each unroll from their start",
         song(0, 12, {loop("a", 1, 8, 1), loop("b", 5, 10, 1)}), 30},
        {"loop past the song's end", song(0, 4, {loop("l", 3, 6, 1)}), 10},
        {"huge repeat count saturates", song(0, 4, {loop("l", 1, 4, maxInt)}), maxInt},
        {"huge end bar saturates", song(maxInt, maxInt, {}), maxInt},
        {"2^32+120 bars do not wrap", song(0, 4294967416, {}), 4294967416},
    };
    for (const auto &c : cases) EXPECT_EQ(countPlaybackBars(c.song), c.bars) << c.label;
}

TEST(SongPlaybackLengthTest, LoopsStartingAtOneBarKeepTheirListOrder) {
    // Sorting by start bar moves "c" behind the other two. "a" and "b" both start at bar 2, so
    // their order in the list decides between them.
    const Song s = song(0, 10, {loop("c", 5, 6, 1), loop("a", 2, 3, 1), loop("b", 2, 8, 1)});
    std::vector<std::string> ids;
    for (const auto &l : loopsInPlaybackOrder(s)) ids.push_back(l.id());
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace zentrik
