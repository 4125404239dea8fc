/*
 * Songs with tempo changes are evaluated in two ways, as the state in force at one bar and as a
 * list of segments covering the whole song, and both views are held to the same rules. A change
 * applies from its own bar until the next one, whatever the list order. Bad input is refused in a
 * fixed order, with the song checked before the requested bar.
 */
#include "core/timing/tempo_map_evaluator.h"

#include "core/errors.h"

#include "song_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentrik {
namespace {

using namespace zentrik::testing;

Song withChanges(std::int64_t endBar, std::vector<SongTempoChange> changes) {
    return plainSong(endBar).copyWith({.tempoChanges = std::move(changes)});
}

TEST(TempoMapEvaluatorTest, ASongWithoutChangesIsOneSegment) {
    const TempoMapEvaluator evaluator;
    const auto song = plainSong(8);
    for (std::int64_t bar = 1; bar <= 8; ++bar) {
        // The first number of a state is the bar where its values took effect, not the bar asked
        // for, so it stays 1 throughout.
        EXPECT_EQ(evaluator.resolveAtBar(song, bar), (TempoMapState{1, 100, 4, 4})) << bar;
    }
    EXPECT_EQ(evaluator.buildSegments(song), (std::vector<TempoMapSegment>{{1, 8, {1, 100, 4, 4}}}));
}

TEST(TempoMapEvaluatorTest, SegmentsRunFromChangeToChangeInBarOrder) {
    const TempoMapEvaluator evaluator;
    // Listed last change first, so the segments come out right only if the changes are ordered by
    // bar. A segment ends one bar before the next change: the change at 5 closes the first at 4,
    // and the last runs to end bar 16.
    const auto song = withChanges(16, {tempoChange("nine", 9, 140, 3, 4), tempoChange("five", 5, 120, 6, 8)});
    EXPECT_EQ(evaluator.buildSegments(song),
              (std::vector<TempoMapSegment>{
                  {1, 4, {1, 100, 4, 4}}, {5, 8, {5, 120, 6, 8}}, {9, 16, {9, 140, 3, 4}}}));
    EXPECT_EQ(evaluator.resolveAtBar(song, 4), (TempoMapState{1, 100, 4, 4}));
    EXPECT_EQ(evaluator.resolveAtBar(song, 5), (TempoMapState{5, 120, 6, 8}));
    EXPECT_EQ(evaluator.resolveAtBar(song, 8), (TempoMapState{5, 120, 6, 8}));
    EXPECT_EQ(evaluator.resolveAtBar(song, 16), (TempoMapState{9, 140, 3, 4}));
}

TEST(TempoMapEvaluatorTest, OfTwoChangesOnABarTheLaterInTheListWins) {
    const TempoMapEvaluator evaluator;
    // The replaced change leaves no trace, not even an empty segment at bar 5.
    const auto song = withChanges(8, {tempoChange("a", 5, 120, 4, 4), tempoChange("b", 5, 90, 2, 2)});
    EXPECT_EQ(evaluator.buildSegments(song),
              (std::vector<TempoMapSegment>{{1, 4, {1, 100, 4, 4}}, {5, 8, {5, 90, 2, 2}}}));
    EXPECT_EQ(evaluator.resolveAtBar(song, 6), (TempoMapState{5, 90, 2, 2}));
}

TEST(TempoMapEvaluatorTest, AChangeAtBarOneReplacesTheStartValues) {
    const TempoMapEvaluator evaluator;
    // The start values never apply here, so no segment is expected for them; one ending before bar
    // 1 would have no bars.
    const auto song = withChanges(4, {tempoChange("a", 1, 60, 7, 8)});
    EXPECT_EQ(evaluator.buildSegments(song), (std::vector<TempoMapSegment>{{1, 4, {1, 60, 7, 8}}}));
    EXPECT_EQ(evaluator.resolveAtBar(song, 1), (TempoMapState{1, 60, 7, 8}));
}

TEST(TempoMapEvaluatorTest, RefusesTheSongThenTheBar) {
    const TempoMapEvaluator evaluator;
    struct FailureCase {
        const char *label;
        std::function<void()> evaluate;
        const char *text;
    };
    // One bar beyond a 16-bar song. The song is refused even for bar 2, which the change could not
    // affect.
    const auto outside = withChanges(16, {tempoChange("a", 17, 120, 4, 4)});
    // Where a case has two faults, its text shows which check runs first: the end bar, then the
    // changes, then the requested bar. The lambdas hold references to the evaluator and the song
    // above, so they must run within this test.
    const FailureCase cases[] = {
        {"bar 0", [&] { evaluator.resolveAtBar(plainSong(16), 0); },
         "Invalid argument (barIndex): must be between 1 and 16: 0"},
        {"past the end bar", [&] { evaluator.resolveAtBar(plainSong(16), 17); },
         "Invalid argument (barIndex): must be between 1 and 16: 17"},
        {"a change past the end bar, asked for a valid bar", [&] { evaluator.resolveAtBar(outside, 2); },
         "Invalid argument (change.barIndex): must be between 1 and 16: 17"},
        {"a change past the end bar wins over a bad bar", [&] { evaluator.resolveAtBar(outside, 0); },
         "Invalid argument (change.barIndex): must be between 1 and 16: 17"},
        {"segments of a song with a change at bar 0",
         [&] { evaluator.buildSegments(withChanges(4, {tempoChange("a", 0, 120, 4, 4)})); },
         "Invalid argument (change.barIndex): must be between 1 and 4: 0"},
        {"segments of a song without bars", [&] { evaluator.buildSegments(plainSong(0)); },
         "Invalid argument (song.endBar): must be at least 1: 0"},
        {"an end bar below 1 comes first",
         [&] { evaluator.resolveAtBar(withChanges(-1, {tempoChange("a", 5, 120, 4, 4)}), 5); },
         "Invalid argument (song.endBar): must be at least 1: -1"},
    };
    for (const auto &c : cases) {
        // A missing error is recorded without stopping the loop, so the remaining cases still run.
        try {
            c.evaluate();
            ADD_FAILURE() << "no error for " << c.label;
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(errorText(error), c.text) << c.label;
        }
    }
}

}  // namespace
}  // namespace zentrik
