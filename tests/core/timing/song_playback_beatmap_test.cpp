/*
 * Songs are assembled in memory, unrolled by the builder into a flat run of playback bars, and
 * compared with expectations written out by hand. A playback bar is looked up by a number that
 * starts at 1 and counts the count-in, repeated passes and ending bars, so it drifts away from the
 * notation bar as soon as something repeats. One detailed song is checked field by field, while a
 * table of small songs covers odd loop layouts through bar labels and tempos joined into text.
 * Both are reused to compare the built length with the separate bar count, so changing a song
 * there affects more than one test.
 */
#include "core/timing/song_playback_beatmap.h"
#include "core/domain/song_playback_length.h"

#include "beatmap_rendering.h"
#include "song_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>

namespace zentrik {
namespace {

using namespace zentrik::testing;
using Kind = SongBeatmapBarKind;

// A new builder is made for each call, so no result can depend on a song built earlier in the same
// test.
SongBeatmap build(const Song &song) {
    return SongPlaybackBeatmapBuilder().build(song);
}

// Count-in 2, bars 1-6 at 100 BPM 4/4, loop 3-4 played twice with a one-bar
// ending after each pass (the second changing to 120 BPM 3/4), 90 BPM 4/4 from
// bar 6, cued events on bars 1 and 5.
Song workedExample() {
    // This unrolls to 12 playback bars: 2 of count-in, the 6 bars of the song, 2 more for the
    // second pass over bars 3-4, and one ending bar after each of the 2 passes.
    return plainSong(6).copyWith(
        {.countInBars = 2,
         .tempoChanges = std::vector{tempoChange("t6", 6, 90, 4, 4)},
         .loops = std::vector{loop(
             "L", 3, 4, 1,
             {ending("A", 1, 1), ending("B", 2, 1, {.tempoChanges = {tempoChange("tB", 1, 120, 3, 4)}})})},
         .songEvents = std::vector{cuedEvent("intro", 1, "Intro", 2), cuedEvent("chorus", 5, "Chorus", 1)}});
}

// One expected playback bar. The optional fields stay empty where the bar has no such origin:
// count-in bars have no notation bar, and bars outside an ending have no ending id or ending bar.
struct Row {
    std::int64_t index;
    const char *label;
    Kind kind;
    std::int64_t pass;
    std::optional<std::int64_t> notationBar;
    // Also decides the expected loop id: the loop is expected on ending bars alone, not on the
    // notation bars 3 and 4 that it repeats.
    std::optional<std::string> endingId;
    std::optional<std::int64_t> endingBar;
    std::int64_t bpm;
    std::int64_t beatsPerBar;
    std::int64_t beatUnit;
    const char *accents;
    const char *events;
    const char *triggers;
};

TEST(SongPlaybackBeatmapBuilderTest, WorkedExample) {
    constexpr auto none = std::nullopt;
    // Cue leads are counted in playback bars. Intro sounds on playback bar 3 with a lead of 2, so
    // its trigger sits on bar 1, in the count-in; Chorus sounds on bar 11 with a lead of 1, so its
    // trigger lands on bar 10, inside ending B. Bar 11 has no change of its own and keeps the 120
    // BPM 3/4 that ending B set, until t6 takes over on bar 12. The accents stay at four entries
    // even in the 3/4 bars.
    const Row rows[] = {
        {1, "-2", Kind::countIn, 1, none, none, none, 100, 4, 4, "HNNN", "", "Intro<-1"},
        {2, "-1", Kind::countIn, 1, none, none, none, 100, 4, 4, "HNNN", "", ""},
        {3, "1", Kind::notation, 1, 1, none, none, 100, 4, 4, "HNNN", "songMarker Intro", ""},
        {4, "2", Kind::notation, 1, 2, none, none, 100, 4, 4, "HNNN", "", ""},
        {5, "3", Kind::notation, 1, 3, none, none, 100, 4, 4, "HNNN", "loopStart Loop start (1/2)", ""},
        {6, "4", Kind::notation, 1, 4, none, none, 100, 4, 4, "HNNN", "loopEnd Loop end (1/2)", ""},
        {7, "1.1.1", Kind::alternativeEnding, 1, 4, "A", 1, 100, 4, 4, "HNNN", "", ""},
        {8, "3.2", Kind::notation, 2, 3, none, none, 100, 4, 4, "HNNN", "loopStart Loop start (2/2)", ""},
        {9, "4.2", Kind::notation, 2, 4, none, none, 100, 4, 4, "HNNN", "loopEnd Loop end (2/2)", ""},
        {10, "1.1.2", Kind::alternativeEnding, 2, 4, "B", 1, 120, 3, 4, "HNNN",
         "tempoChange Tempo -> 120 BPM (3/4)", "Chorus<-5"},
        {11, "5", Kind::notation, 1, 5, none, none, 120, 3, 4, "HNNN", "songMarker Chorus", ""},
        {12, "6", Kind::notation, 1, 6, none, none, 90, 4, 4, "HNNN", "tempoChange Tempo -> 90 BPM (4/4)",
         ""},
    };
    const auto beatmap = build(workedExample());
    // A fatal check, so a map of the wrong length ends the test here and the lookups below ask
    // only for bars that exist.
    ASSERT_EQ(beatmap.entries().size(), std::size(rows));
    for (const auto &row : rows) {
        const auto &entry = beatmap.entryForPlaybackBar(row.index);
        SCOPED_TRACE(row.label);
        EXPECT_EQ(entry.barLabel(), row.label);
        EXPECT_EQ(entry.barKind(), row.kind);
        EXPECT_EQ(entry.repeatPass(), row.pass);
        EXPECT_EQ(entry.notationBarIndex(), row.notationBar);
        EXPECT_EQ(entry.loopId(), row.endingId ? std::optional<std::string>("L") : std::nullopt);
        EXPECT_EQ(entry.alternativeEndingId(), row.endingId);
        EXPECT_EQ(entry.alternativeEndingBarIndex(), row.endingBar);
        EXPECT_EQ(entry.bpm(), row.bpm);
        EXPECT_EQ(entry.beatsPerBar(), row.beatsPerBar);
        EXPECT_EQ(entry.beatUnit(), row.beatUnit);
        EXPECT_EQ(entry.subdivision(), Subdivision::one);
        EXPECT_EQ(accentText(entry.accentPattern()), row.accents);
        EXPECT_EQ(eventsText(entry), row.events);
        EXPECT_EQ(triggersText(entry), row.triggers);
    }
}

// The table test sees events as short text of kind and label. Comparing whole field sets here also
// covers ids, loop bounds, pass counters, tempo values and source bars, which that text leaves
// out.
TEST(SongPlaybackBeatmapBuilderTest, WorkedExampleEventAndTriggerFields) {
    using Event = SongBeatmapEvent::Fields;
    using enum SongBeatmapEventKind;
    // The start and end events of a pass share everything but kind, label and bars: the start
    // points to source bar 3 and the end to source bar 4, the loop's own bounds.
    const auto loopPassTwo = [](SongBeatmapEventKind kind, const char *label, const char *barLabel,
                                std::int64_t sourceBar) {
        return Event{.id = "L",
                     .kind = kind,
                     .label = label,
                     .barLabel = barLabel,
                     .loopStartBar = 3,
                     .loopEndBar = 4,
                     .loopIteration = 2,
                     .loopTotalIterations = 2,
                     .sourceBarIndex = sourceBar};
    };
    // The source bar counts within the list that owns the change: tB belongs to an ending and
    // gives 1, the ending's first bar, while t6 belongs to the song and gives 6.
    const auto tempo = [](const char *id, const char *label, const char *barLabel, std::int64_t bpm,
                          std::int64_t beatsPerBar, std::int64_t sourceBar) {
        return Event{.id = id,
                     .kind = tempoChange,
                     .label = label,
                     .barLabel = barLabel,
                     .bpm = bpm,
                     .beatsPerBar = beatsPerBar,
                     .beatUnit = 4,
                     .sourceBarIndex = sourceBar};
    };
    // Pairs of playback bar and the event expected first on it. Fields left out must be unset in
    // the built event too, as the comparison covers the whole struct.
    const std::pair<std::int64_t, Event> firstEvents[] = {
        {3, {.id = "intro", .kind = songMarker, .label = "Intro", .barLabel = "1", .sourceBarIndex = 1}},
        {8, loopPassTwo(loopStart, "Loop start (2/2)", "3.2", 3)},
        {9, loopPassTwo(loopEnd, "Loop end (2/2)", "4.2", 4)},
        {10, tempo("tB", "Tempo -> 120 BPM (3/4)", "1.1.2", 120, 3, 1)},
        {12, tempo("t6", "Tempo -> 90 BPM (4/4)", "6", 90, 4, 6)},
    };
    const auto beatmap = build(workedExample());
    for (const auto &[index, event] : firstEvents) {
        EXPECT_EQ(beatmap.entryForPlaybackBar(index).events().at(0).fields(), event) << index;
    }
    // The trigger sits on playback bar 1, whose own label is -2, but names the bar of its event,
    // label 1.
    EXPECT_EQ(beatmap.entryForPlaybackBar(1).audioCueTriggers().at(0).fields(),
              (SongBeatmapAudioCueTrigger::Fields{
                  .sourceEventId = "intro", .sourceBarLabel = "1", .label = "Intro", .audioCue = toneCue()}));
}

// The builder orders by bar itself: the order in which the song lists its
// tempo changes, loops and events (at distinct bars) does not matter.
TEST(SongPlaybackBeatmapBuilderTest, ListOrderDoesNotChangeTheBeatMap) {
    // The bars are distinct within each list because a tie on one bar is settled by list order,
    // which reversing would change.
    const Song inOrder = plainSong(8).copyWith(
        {.tempoChanges = std::vector{tempoChange("t3", 3, 110, 4, 4), tempoChange("t7", 7, 90, 3, 4)},
         .loops = std::vector{loop("L1", 1, 2, 1), loop("L2", 5, 6, 1, {ending("E", 2, 1)})},
         .songEvents = std::vector{cuedEvent("a", 2, "A", 1), cuedEvent("b", 6, "B", 1)}});
    // Takes the list by value, so a copy is reversed and the song it came from keeps its order for
    // the later build.
    const auto reversed = [](auto list) {
        std::ranges::reverse(list);
        return list;
    };
    const Song shuffled = inOrder.copyWith({.tempoChanges = reversed(inOrder.tempoChanges()),
                                            .loops = reversed(inOrder.loops()),
                                            .songEvents = reversed(inOrder.songEvents())});
    const auto expected = build(inOrder);
    // 8 song bars, 2 for the second pass of L1, 2 for that of L2 and 1 ending bar make 13. Without
    // this, two maps that both failed to unroll could still compare equal.
    EXPECT_EQ(expected.entries().size(), 13u);
    EXPECT_EQ(build(shuffled), expected);
}

// Labels read as bar, then pass from the second pass on: 3.2 is bar 3 in pass 2. An ending bar has
// three parts, loop number, bar within the ending and pass, so 1.2.1 is the second ending bar of
// loop 1 after pass 1. Loops are numbered by start bar, not by list position.
struct ShapeCase {
    const char *label;
    Song song;
    const char *barLabels;
    const char *tempos;  // bpm@beatsPerBar/beatUnit per bar; not checked when null
};

// Gives one bar's tempo in the form used by the table, such as 140@3/4.
std::string tempoText(const SongBeatmapEntry &entry) {
    return std::to_string(entry.bpm()) + "@" + std::to_string(entry.beatsPerBar()) + "/" +
           std::to_string(entry.beatUnit());
}

std::vector<ShapeCase> loopShapes() {
    const auto loops = [](std::int64_t endBar, std::vector<SongLoop> loops) {
        return plainSong(endBar).copyWith({.loops = std::move(loops)});
    };
    // Passes are the repeat count plus one, so a count of -1 gives none and bars 2-3 vanish from
    // "1 4". With the largest 64-bit count that sum no longer fits, and a walk over the passes
    // would not end; the bar-less loop still has to yield just its ending for pass 2. Each loop
    // sends the cursor to its start bar: with L1 on 1-3 and L2 on 2-4, bars 2 and 3 play again. An
    // ending's tempo outlasts the last pass, as 80@6/8 does on bar 4, but a new pass or loop
    // returns to the song's own.
    return {
        {"loop at bar 1", plainSong(3).copyWith({.countInBars = 1, .loops = std::vector{loop("L", 1, 2, 1)}}),
         "-1 1 2 1.2 2.2 3", nullptr},
        {"one-bar loop repeated", loops(3, {loop("L", 2, 2, 2)}), "1 2 2.2 2.3 3", nullptr},
        {"endings with their own tempo changes",
         plainSong(5).copyWith(
             {.tempoChanges = std::vector{tempoChange("t5", 5, 90, 4, 4)},
              .loops = std::vector{loop(
                  "L", 2, 3, 2,
                  {ending("A", 1, 2, {.tempoChanges = {tempoChange("tA", 2, 140, 3, 4)}}),
                   ending("C", 3, 1, {.tempoChanges = {tempoChange("tC", 1, 80, 6, 8)}})})}}),
         "1 2 3 1.1.1 1.2.1 2.2 3.2 2.3 3.3 1.1.3 4 5",
         "100@4/4 100@4/4 100@4/4 100@4/4 140@3/4 100@4/4 100@4/4 100@4/4 100@4/4 80@6/8 80@6/8 90@4/4"},
        {"an ending's first tempo change on a bar counts",
         loops(2, {loop("L", 1, 1, 0,
                        {ending("A", 1, 1,
                                {.tempoChanges = {tempoChange("x", 1, 130, 2, 4),
                                                  tempoChange("y", 1, 150, 5, 8)}})})}),
         "1 1.1.1 2", "100@4/4 130@2/4 130@2/4"},
        {"the next loop starts from the song's own tempo",
         loops(3,
               {loop("L1", 1, 1, 1, {ending("A", 2, 1, {.tempoChanges = {tempoChange("tA", 1, 150, 4, 4)}})}),
                loop("L2", 3, 3, 0)}),
         "1 1.2 1.1.2 2 3", "100@4/4 100@4/4 150@4/4 150@4/4 100@4/4"},
        {"song tempo changes inside a loop",
         plainSong(3).copyWith({.tempoChanges = std::vector{tempoChange("t2", 2, 60, 2, 2)},
                                .loops = std::vector{loop("L", 1, 2, 1)}}),
         "1 2 1.2 2.2 3", "100@4/4 60@2/2 100@4/4 60@2/2 60@2/2"},
        {"loops unroll by start bar whatever their list order",
         loops(5, {loop("B", 4, 4, 1, {ending("b", 1, 1)}), loop("A", 1, 1, 1, {ending("a", 2, 1)})}),
         "1 1.2 1.1.2 2 3 4 2.1.1 4.2 5", nullptr},
        {"repeat count 0 plays once", loops(4, {loop("L", 2, 3, 0)}), "1 2 3 4", nullptr},
        {"negative repeat count plays no pass", loops(4, {loop("L", 2, 3, -1, {ending("A", 1, 1)})}), "1 4",
         nullptr},
        {"endings for no pass never play; of two for one pass the first",
         loops(2, {loop("L", 1, 1, 1, {ending("X", 3, 5), ending("Y", 2, 1), ending("Z", 2, 2)})}),
         "1 1.2 1.1.2 2", nullptr},
        {"overlapping loops repeat bars", loops(5, {loop("L1", 1, 3, 1), loop("L2", 2, 4, 0)}),
         "1 2 3 1.2 2.2 3.2 2 3 4 5", nullptr},
        {"a nested loop moves the cursor back", loops(6, {loop("outer", 1, 6, 0), loop("inner", 2, 3, 1)}),
         "1 2 3 4 5 6 2 3 2.2 3.2 4 5 6", nullptr},
        {"a loop past the end bar plays all its bars", loops(4, {loop("L", 3, 5, 0)}), "1 2 3 4 5", nullptr},
        {"a loop without bars plays only its endings",
         loops(3, {loop("L", 3, 2, std::numeric_limits<std::int64_t>::max(), {ending("A", 2, 1)})}),
         "1 2 1.1.2 3", nullptr},
        {"negative count-in plays none", plainSong(2).copyWith({.countInBars = -2}), "1 2", nullptr},
        {"empty song", plainSong(0), "", nullptr},
    };
}

TEST(SongPlaybackBeatmapBuilderTest, LoopShapes) {
    for (const auto &shape : loopShapes()) {
        const auto beatmap = build(shape.song);
        EXPECT_EQ(joined(beatmap, [](const auto &entry) { return entry.barLabel(); }), shape.barLabels)
            << shape.label;
        if (shape.tempos) {
            EXPECT_EQ(joined(beatmap, tempoText), shape.tempos) << shape.label;
        }
    }
}

// The count is obtained without a beat map, so it has to follow the same unrolling rules by other
// means. The shapes where that is easiest to get wrong are included: overlapping loops give 10
// bars from a 5-bar song, and a loop past the end adds a bar.
TEST(SongPlaybackBeatmapBuilderTest, CountsAsManyBarsAsTheSaveRuleWithoutBuilding) {
    for (const auto &shape : loopShapes()) {
        const auto entries = static_cast<std::int64_t>(build(shape.song).entries().size());
        EXPECT_EQ(entries, countPlaybackBars(shape.song)) << shape.label;
    }
    const auto example = workedExample();
    EXPECT_EQ(static_cast<std::int64_t>(build(example).entries().size()), countPlaybackBars(example));
}

TEST(SongPlaybackBeatmapBuilderTest, OneBarLoopCarriesStartAndEndOnEveryPass) {
    const auto beatmap = build(plainSong(3).copyWith({.loops = std::vector{loop("L", 2, 2, 2)}}));
    // Bar 1 comes before the loop, so pass 1 is playback bar 2, pass 2 is bar 3 and pass 3 is bar
    // 4. The total of 3 is the first play plus 2 repeats.
    for (const std::int64_t pass : {1, 2, 3}) {
        const auto counter = std::to_string(pass) + "/3)";
        EXPECT_EQ(eventsText(beatmap.entryForPlaybackBar(pass + 1)),
                  "loopStart Loop start (" + counter + ", loopEnd Loop end (" + counter);
    }
}

TEST(SongPlaybackBeatmapBuilderTest, RootEventsComeByKindThenInListOrder) {
    // Ids and labels run against the list order on purpose: b before a, Second before First.
    // Sorting by either would show up in the expected text, as would mixing kinds.
    const auto song = plainSong(2).copyWith(
        {.tempoChanges = std::vector{tempoChange("b", 2, 120, 4, 4), tempoChange("a", 2, 110, 4, 4)},
         .loops = std::vector{loop("L", 2, 2, 0)},
         .songEvents =
             std::vector{marker("m2", 2, "Second"), marker("m1", 2, "First"), marker("m0", 1, "Start")}});
    const auto beatmap = build(song);
    EXPECT_EQ(eventsText(beatmap.entryForPlaybackBar(1)), "songMarker Start");
    EXPECT_EQ(eventsText(beatmap.entryForPlaybackBar(2)),
              "tempoChange Tempo -> 120 BPM (4/4), tempoChange Tempo -> 110 BPM (4/4), "
              "loopStart Loop start (1/1), loopEnd Loop end (1/1), songMarker Second, songMarker First");
    // Of two changes on one bar the later in the list sets the tempo.
    EXPECT_EQ(beatmap.entryForPlaybackBar(2).bpm(), 110);
}

}  // namespace
}  // namespace zentrik
