/*
 * Tests how a song is written out as the bars actually played, with loops repeated and each bar
 * given its accents. Small builders make songs that differ only in length, loops, patterns and
 * meter. Labels check the playing order, and accent lists check which pattern applies to a bar in
 * a given pass. The last tests compare ExpandedBarLayout, which finds single rows by index, with
 * the full list from expandBars, including sizes too large to write out.
 */
#include "kit/accent_expansion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {
namespace {

constexpr auto H = AccentLevel::high;
constexpr auto N = AccentLevel::normal;
constexpr auto L = AccentLevel::low;
constexpr auto M = AccentLevel::mute;

// The id is derived from the start bar, so loops in one song need different start bars to have
// different ids.
SongLoop loop(std::int64_t start, std::int64_t end, std::int64_t repeatCount) {
    return SongLoop({.id = "loop" + std::to_string(start),
                     .startBar = start,
                     .endBar = end,
                     .repeatCount = repeatCount,
                     .alternativeEndings = {}});
}

// Without a pass the pattern holds in every pass; with one it is limited to that pass of a loop.
SongBarBeatPattern pattern(std::int64_t bar, std::vector<AccentLevel> accents,
                           std::optional<std::int64_t> pass = std::nullopt) {
    return SongBarBeatPattern({.id = "p" + std::to_string(bar),
                               .barIndex = bar,
                               .accents = std::move(accents),
                               .subdivision = Subdivision::one,
                               .repeatPass = pass});
}

// The default of three beats is why a bar without a pattern is expected as three normal accents in
// the tests below.
Song song(std::int64_t endBar, std::vector<SongLoop> loops, std::vector<SongBarBeatPattern> patterns,
          std::int64_t beatsPerBar = 3) {
    return Song({.id = "song",
                 .title = "Song",
                 .createdAt = DateTime{},
                 .startBpm = 120,
                 .beatsPerBar = beatsPerBar,
                 .beatUnit = 4,
                 .countInBars = 0,
                 .endBar = endBar,
                 .tempoChanges = {},
                 .loops = std::move(loops),
                 .songEvents = {},
                 .beatPatterns = std::move(patterns)});
}

std::vector<std::string> labels(const Song &s) {
    std::vector<std::string> result;
    for (const ExpandedBar &bar : expandBars(s)) result.push_back(expandedBarLabel(bar));
    return result;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique.
struct LabelCase {
    std::string name;
    Song song;
    std::vector<std::string> labels;
};

class ExpandedLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ExpandedLabels, WritesOutTheBarsInPlayingOrder) {
    EXPECT_EQ(labels(GetParam().song), GetParam().labels);
}

// Looping bars 3 and 4 twice turns 8 bars into 10 rows, with the pass shown only inside the loop.
// A loop played once shows no pass, and a song with end bar 0 yields no rows even if it has loops
// and patterns.
INSTANTIATE_TEST_SUITE_P(
    Songs, ExpandedLabels,
    ::testing::Values(LabelCase{"NoBars", song(0, {loop(1, 1, 2)}, {pattern(1, {H})}), {}},
                      LabelCase{"LoopTwice",
                                song(8, {loop(3, 4, 2)}, {}),
                                {"Bar 1", "Bar 2", "Bar 3 (\u00d71)", "Bar 4 (\u00d71)", "Bar 3 (\u00d72)",
                                 "Bar 4 (\u00d72)", "Bar 5", "Bar 6", "Bar 7", "Bar 8"}},
                      LabelCase{"LoopOnceHasNoPass",
                                song(8, {loop(3, 4, 1)}, {}),
                                {"Bar 1", "Bar 2", "Bar 3", "Bar 4", "Bar 5", "Bar 6", "Bar 7", "Bar 8"}},
                      LabelCase{"LoopsInAnyOrder",
                                song(5, {loop(4, 4, 2), loop(1, 2, 2)}, {}),
                                {"Bar 1 (\u00d71)", "Bar 2 (\u00d71)", "Bar 1 (\u00d72)", "Bar 2 (\u00d72)",
                                 "Bar 3", "Bar 4 (\u00d71)", "Bar 4 (\u00d72)", "Bar 5"}},
                      // A loop ending before its start is written out once per pass and the walk goes on.
                      LabelCase{"BackwardLoopDoesNotHang", song(3, {loop(2, 1, 1)}, {}), {"Bar 1", "Bar 3"}}),
    [](const auto &info) { return info.param.name; });

TEST(ExpandedAccents, PatternHoldsFromItsBarOnAndBeforeItTheMeterIsNormal) {
    const auto bars = expandBars(song(8, {}, {pattern(3, {H, L})}, 4));
    ASSERT_EQ(bars.size(), 8u);
    EXPECT_EQ(bars[0].accents, (std::vector{N, N, N, N}));
    EXPECT_EQ(bars[1].accents, (std::vector{N, N, N, N}));
    // The bars take the pattern's own two accents; they are not filled up to the four beats of the
    // meter.
    for (std::size_t i = 2; i < 8; ++i) EXPECT_EQ(bars[i].accents, (std::vector{H, L})) << "bar " << i + 1;
}

TEST(ExpandedAccents, PassPatternOutranksLaterPatternsInItsPassOnly) {
    // Loop over bars 3 to 6, three passes; bar 1's pattern for pass 2, bar 4's for every pass.
    const Song s = song(6, {loop(3, 6, 3)}, {pattern(4, {L, L}), pattern(1, {M, H}, 2)});
    const auto bars = expandBars(s);
    // Two bars before the loop, then four bars in each of three passes.
    ASSERT_EQ(bars.size(), 2u + 12u);
    const std::vector<AccentLevel> normal{N, N, N};
    for (std::int64_t pass : {1, 3}) {
        // Pass 1 starts at row 2 and pass 3 at row 10. The first row of a pass is bar 3, before
        // the pattern of bar 4 begins, so it is normal; the next three rows are bars 4 to 6.
        const std::size_t first = 2 + static_cast<std::size_t>(pass - 1) * 4;
        EXPECT_EQ(bars[first].accents, normal) << "pass " << pass;
        for (std::size_t i = first + 1; i < first + 4; ++i) EXPECT_EQ(bars[i].accents, (std::vector{L, L}));
    }
    // Rows 6 to 9 are pass 2. The pass pattern wins there even on bars 4 to 6, although the
    // general pattern starts closer to them.
    for (std::size_t i = 6; i < 10; ++i) {
        EXPECT_EQ(bars[i].accents, (std::vector{M, H}));
        EXPECT_EQ(bars[i].pass, 2);
        EXPECT_EQ(bars[i].passCount, 3);
    }
    // Outside loops a pass pattern never shows.
    EXPECT_EQ(bars[0].accents, normal);
}

// Bar 2 is the whole loop. The pattern from bar 1 for pass 1 reaches it, but not bars 1 and 3
// outside the loop, and the row still reports no pass because there is only one.
TEST(ExpandedAccents, ALoopPlayedOnceStillLooksUpPassOne) {
    const Song s = song(3, {loop(2, 2, 1)}, {pattern(1, {H}, 1)});
    EXPECT_EQ(accentsForBar(s, 2, 1), (std::vector{H}));
    const auto bars = expandBars(s);
    EXPECT_EQ(bars[0].accents, (std::vector{N, N, N}));
    EXPECT_EQ(bars[1].accents, (std::vector{H}));
    EXPECT_EQ(bars[1].pass, std::nullopt);
    EXPECT_EQ(bars[2].accents, (std::vector{N, N, N}));
}

TEST(ExpandedBarLayoutTest, FindsAnyRowOfAHugeSongAsTheWalkWritesItOut) {
    // Loops at bars 10 (three passes of 4 bars) and 50,000 (twice 2 bars).
    const Song s = song(100000, {loop(50000, 50001, 2), loop(10, 13, 3)}, {pattern(12, {H, L}, 2)});
    const ExpandedBarLayout layout(s);
    // The first loop adds two extra passes of 4 bars and the second one extra pass of 2. The
    // argument is an upper limit, so the smaller one below cuts the count to 100000.
    EXPECT_EQ(layout.rowCount(1'000'000), 100000 + 8 + 2);
    EXPECT_EQ(layout.rowCount(100000), 100000);
    const std::vector<ExpandedBar> all = expandBars(s);
    ASSERT_EQ(all.size(), 100010u);
    // The rows sit around the loop edges: the first loop fills rows 9 to 20 and the second rows
    // 50007 to 50010. Row 15 is six rows into the first loop, which is one pass of four plus two
    // bars, hence bar 12 in pass 2.
    for (const std::int64_t row : {0, 8, 9, 13, 15, 21, 22, 50006, 50007, 50010, 50011, 100009})
        EXPECT_EQ(layout.at(row), all[static_cast<std::size_t>(row)]) << "row " << row;
    EXPECT_EQ(expandedBarLabel(layout.at(15)), "Bar 12 (\u00d72)");
    EXPECT_EQ(layout.at(15).accents, (std::vector{H, L}));
    EXPECT_EQ(expandedBarLabel(layout.at(100009)), "Bar 100000");
}

TEST(ExpandedBarLayoutTest, AHugeRepeatCountSaturatesInsteadOfOverflowing) {
    // The loop alone stands for 9 × 10^18 rows, close to the largest signed 64-bit value of about
    // 9.22 × 10^18. The loop also runs far past the song's end bar 4 and is not cut there, so row
    // 99999 is still bar 100000 in pass 1.
    const ExpandedBarLayout layout(song(4, {loop(1, 1000000, 9'000'000'000'000)}, {}));
    EXPECT_EQ(layout.rowCount(100000), 100000);
    EXPECT_EQ(expandedBarLabel(layout.at(99999)), "Bar 100000 (\u00d71)");
}

}  // namespace
}  // namespace zentrik
