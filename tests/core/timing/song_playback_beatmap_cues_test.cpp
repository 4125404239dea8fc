// Beat patterns, cue triggers and the unroll limit of the beat-map builder.

#include "core/errors.h"
#include "core/timing/song_playback_beatmap.h"

#include "beatmap_rendering.h"
#include "song_fixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace zentrik {
namespace {

using namespace zentrik::testing;
using enum AccentLevel;
// As a repeat count this means maxInt + 1 passes, one more than int64 can hold.
constexpr auto maxInt = std::numeric_limits<std::int64_t>::max();

SongBeatmap build(const Song &song) {
    return SongPlaybackBeatmapBuilder().build(song);
}

// What expected holds depends on the table: the text of every bar, the bars with triggers, or the
// bar count at the end of an error.
struct BuildCase {
    const char *label;
    Song song;
    const char *expected;
};

// Accents and pulses per beat of every bar: "HNNN/1".
std::string patternText(const SongBeatmapEntry &entry) {
    // Shows the accents as the entry holds them, so L/3 is a single accent with three pulses a
    // beat, not filled up to the meter.
    return accentText(entry.accentPattern()) + "/" + std::to_string(pulseCount(entry.subdivision()));
}

// The first row has three passes, and on pass 2 the specific pattern beats the general one
// although it is listed first. Among equals the song's last pattern wins, while an ending takes
// its first and ignores the pass. The count-in bar uses the pattern of bar 1. A tempo change of
// the song alters the default accents on its own bar; in an ending, a change to 3/4 on bar 1 shows
// from bar 2, giving HNNN, then HNN.
TEST(SongPlaybackBeatmapPatternTest, EachBarTakesItsPatternOrTheDefault) {
    const BuildCase cases[] = {
        {"a pattern for one pass before one for every pass",
         plainSong(1).copyWith(
             {.loops = std::vector{loop("L", 1, 1, 2)},
              .beatPatterns = std::vector{pattern("p2", 1, {low}, Subdivision::three, 2),
                                          pattern("all", 1, {high, high}, Subdivision::two)}}),
         "HH/2 L/3 HH/2"},
        {"the last pattern of a kind on a bar wins",
         plainSong(1).copyWith({.beatPatterns = std::vector{pattern("a", 1, {low}, Subdivision::one),
                                                            pattern("b", 1, {mute}, Subdivision::four)}}),
         "M/4"},
        {"a pass-1 pattern also plays outside loops and in the count-in",
         plainSong(2).copyWith(
             {.countInBars = 1,
              .beatPatterns = std::vector{pattern("p", 1, {normal, high}, Subdivision::four, 1)}}),
         "NH/4 NH/4 HNNN/1"},
        {"a pattern for a later pass never plays outside loops",
         plainSong(1).copyWith({.beatPatterns = std::vector{pattern("p", 1, {low}, Subdivision::two, 2)}}),
         "HNNN/1"},
        {"defaults count the song's meter at the bar",
         plainSong(2).copyWith({.tempoChanges = std::vector{tempoChange("t", 2, 100, 3, 4)}}),
         "HNNN/1 HNN/1"},
        {"beats per bar below 1 give one high accent", plainSong(1).copyWith({.beatsPerBar = 0}), "H/1"},
        {"an ending takes its first pattern on the bar, whatever its pass",
         plainSong(1).copyWith(
             {.loops = std::vector{loop(
                  "L", 1, 1, 0,
                  {ending("A", 1, 2,
                          {.beatPatterns = {pattern("x", 1, {low}, Subdivision::two, 5),
                                            pattern("y", 1, {mute}, Subdivision::three)}})})}}),
         "HNNN/1 L/2 HNNN/1"},
        {"an ending's default counts the beats carried in, not its own change",
         plainSong(1).copyWith(
             {.loops = std::vector{loop(
                  "L", 1, 1, 0, {ending("A", 1, 2, {.tempoChanges = {tempoChange("t", 1, 100, 3, 4)}})})}}),
         "HNNN/1 HNNN/1 HNN/1"},
    };
    for (const auto &c : cases) EXPECT_EQ(joined(build(c.song), patternText), c.expected) << c.label;
}

// "bar: cue<-source bar" of every bar that has triggers, joined by "; ".
std::string placedCues(const SongBeatmap &beatmap) {
    std::string text;
    for (const auto &entry : beatmap.entries()) {
        // Bars without triggers are left out, so an empty text means that no cue was placed on the
        // map.
        if (entry.audioCueTriggers().empty()) continue;
        if (!text.empty()) text += "; ";
        text += entry.barLabel() + ": " + triggersText(entry);
    }
    return text;
}

// A trigger goes to the position of the played bar minus the lead, counted over the unrolled map
// and not over song bars. With two count-in bars, bar 1 is at position 3: a lead of 2 gives
// position 1, labelled -2, while a lead of 3 gives 0 and is dropped. In the labels of endings the
// middle number is the ending's bar and the last is the pass, so 1.1.2 comes just before 1.2.2.
TEST(SongPlaybackBeatmapCueTest, CuesSoundTheirBarsBeforeEveryPlayedBarOfTheirEvent) {
    const auto withEvents = [](std::int64_t countIn, std::int64_t endBar, std::vector<SongEvent> events,
                               std::vector<SongLoop> loops = {}) {
        return plainSong(endBar).copyWith(
            {.countInBars = countIn, .loops = std::move(loops), .songEvents = std::move(events)});
    };
    // The extreme leads also test the arithmetic: 1 minus the lowest int64 overflows if computed
    // plainly, and the trigger must just be absent.
    const BuildCase cases[] = {
        {"two bars ahead of bar 1 is the first count-in bar", withEvents(2, 2, {cuedEvent("e", 1, "Cue", 2)}),
         "-2: Cue<-1"},
        {"a trigger that falls before bar 1 of the map is dropped",
         withEvents(2, 2, {cuedEvent("e", 1, "Cue", 3)}), ""},
        {"at its own bar", withEvents(0, 2, {cuedEvent("e", 2, "Cue", 0)}), "2: Cue<-2"},
        {"every pass of a looped bar, the later one in the previous pass",
         withEvents(0, 3, {cuedEvent("e", 2, "Cue", 1)}, {loop("L", 2, 3, 1)}), "1: Cue<-2; 3: Cue<-2.2"},
        {"inside an alternative ending",
         withEvents(0, 2, {cuedEvent("e", 2, "Cue", 1)}, {loop("L", 1, 1, 0, {ending("A", 1, 1)})}),
         "1.1.1: Cue<-2"},
        {"ending events cue their ending bar",
         withEvents(0, 3, {},
                    {loop("L", 1, 2, 1, {ending("A", 2, 2, {.songEvents = {cuedEvent("x", 2, "End", 1)}})})}),
         "1.1.2: End<-1.2.2"},
        {"song-event cues come before ending-event cues on one bar",
         withEvents(0, 3, {cuedEvent("s", 3, "Song", 1)},
                    {loop("L", 1, 2, 0, {ending("A", 1, 1, {.songEvents = {cuedEvent("x", 1, "End", 0)}})})}),
         "1.1.1: Song<-3, End<-1.1.1"},
        {"cues on one bar keep the song's list order",
         withEvents(0, 2, {cuedEvent("b", 2, "B", 1), cuedEvent("a", 1, "A", 0)}), "1: B<-2, A<-1"},
        {"an event without a cue adds none", withEvents(1, 2, {marker("m", 1, "Marker")}), ""},
        {"past the end of the map is dropped",
         withEvents(
             0, 2,
             {cuedEvent("e", 2, "Cue", -1), cuedEvent("f", 1, "Far", std::numeric_limits<int64_t>::min())}),
         ""},
        {"a negative lead inside the map sounds later", withEvents(0, 2, {cuedEvent("e", 1, "Cue", -1)}),
         "2: Cue<-1"},
        {"far ahead of the first bar is dropped", withEvents(0, 2, {cuedEvent("e", 2, "Cue", maxInt)}), ""},
    };
    for (const auto &c : cases) EXPECT_EQ(placedCues(build(c.song)), c.expected) << c.label;
}

// The total covers count-in, passes and endings: 4 bars plus 100000000 repeats of one make
// 100000004. It has to be known before unrolling, as the bars of the last row could not be stored.
// There the true total of 2^63 is over int64, and the error reports INT64_MAX.
TEST(SongPlaybackBeatmapLimitTest, RefusesASongOverTheUnrollLimit) {
    const BuildCase cases[] = {
        {"a typo in a repeat count",
         plainSong(4).copyWith({.loops = std::vector{loop("L", 1, 1, 100'000'000)}}), "100000004"},
        {"one bar over", plainSong(100'001), "100001"},
        {"the count-in counts", plainSong(100'000).copyWith({.countInBars = 1}), "100001"},
        {"a long ending",
         plainSong(1).copyWith({.loops = std::vector{loop("L", 1, 1, 0, {ending("A", 1, 100'000)})}}),
         "100001"},
        {"the largest repeat count", plainSong(1).copyWith({.loops = std::vector{loop("L", 1, 1, maxInt)}}),
         "9223372036854775807"},
    };
    for (const auto &c : cases) {
        try {
            build(c.song);
            ADD_FAILURE() << "built " << c.label;
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(
                errorText(error),
                std::string("Invalid argument (Song.loops): must unroll to at most 100000 playback bars: ") +
                    c.expected)
                << c.label;
        }
    }
}

// 99998 bars and 2 of count-in make 100000, which is still allowed.
TEST(SongPlaybackBeatmapLimitTest, BuildsASongOfExactlyTheLimit) {
    const auto beatmap = build(plainSong(99'998).copyWith({.countInBars = 2}));
    // ASSERT ends the test here on a wrong size, so back() is not called on an empty list.
    ASSERT_EQ(beatmap.entries().size(), 100'000u);
    // Count-in bars have negative labels and so do not shift the number of the last bar.
    EXPECT_EQ(beatmap.entries().back().barLabel(), "99998");
}

}  // namespace
}  // namespace zentrik
