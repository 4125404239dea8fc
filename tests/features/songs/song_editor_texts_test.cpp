// The shared editor helpers and the texts of the songs list and the editor's
// sections, as pure functions.

#include "features/songs/song_editor_texts.h"
#include "features/songs/tempo_field.h"
#include "features/songs/whole_number_field.h"

#include "core/timing/song_fixtures.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

// Feeds plain values to the helpers and compares the texts or numbers they return, mostly from
// tables of cases. Parsers return an empty optional for text they reject, while validators return
// an empty optional for valid input and a message otherwise. The tempo map tests go one step
// further: they pass a song and its sorted changes through the view and compare the resulting
// tiles.
TEST(WholeNumberFieldTest, ParsesDecimalIntegersWithAnOptionalSign) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> number;
    };
    // Spaces around the number are ignored, but those inside it are not, so " 7 " is 7 and "1 2"
    // is nothing. The row of twenty nines does not fit 64 bits and is rejected instead of wrapping
    // or being cut to the largest value.
    const std::vector<Case> cases{
        {"42", 42},  {" 7 ", 7}, {"-3", -3},   {"+5", 5},   {"0", 0},
        {"", {}},    {"  ", {}}, {"x", {}},    {"4x", {}},  {"1.5", {}},
        {"+-1", {}}, {"-", {}},  {"0x10", {}}, {"1 2", {}}, {"99999999999999999999", {}},
    };
    for (const Case &c : cases) EXPECT_EQ(parseWholeNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(WholeNumberFieldTest, BuildsItsMessagesFromTheLabelFirstFailingRuleFirst) {
    struct Case {
        std::optional<std::string> value;
        std::optional<std::int64_t> maximum;
        std::optional<std::string> error;
    };
    // The rules run in the order number, minimum, maximum, and the first failure gives the
    // message. "ten" fails as a number although a maximum is set, and "-4" fails the minimum. The
    // limits themselves pass: 5 with a maximum of 5, and 1. Without a maximum, 100000 passes too.
    const std::vector<Case> cases{
        {std::nullopt, {}, "End bar must be a number"},
        {"", {}, "End bar must be a number"},
        {"ten", 5, "End bar must be a number"},
        {"0", {}, "End bar must be at least 1"},
        {"-4", 5, "End bar must be at least 1"},
        {"6", 5, "End bar must be at most 5"},
        {"5", 5, std::nullopt},
        {"1", {}, std::nullopt},
        {"100000", {}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(validateIntField(c.value, "End bar", 1, c.maximum), c.error) << c.value.value_or("<none>");
}

TEST(TempoFieldTest, BpmTextStepsAndValidator) {
    // Typing "3", "30", "300": only the last two name a tempo.
    EXPECT_EQ(bpmFromText("3"), std::nullopt);
    EXPECT_EQ(bpmFromText("30"), 30);
    EXPECT_EQ(bpmFromText("300"), 300);
    // One above the maximum gives no tempo instead of being cut to 320.
    EXPECT_EQ(bpmFromText("321"), std::nullopt);
    // A step that would leave the range from 20 to 320 returns nothing, so the caller can tell "no
    // step possible" from a new value.
    EXPECT_EQ(steppedBpm(20, -1), std::nullopt);
    EXPECT_EQ(steppedBpm(20, +1), 21);
    EXPECT_EQ(steppedBpm(320, +1), std::nullopt);
    EXPECT_EQ(validateBpm(std::nullopt), "BPM must be a number");
    EXPECT_EQ(validateBpm("15"), "BPM must be at least 20");
    EXPECT_EQ(validateBpm("400"), "BPM must be at most 320");
    EXPECT_EQ(validateBpm("120"), std::nullopt);
}

// The beat unit is fixed at 4 and the beats default to 4, so a row names only what it tests:
// change("b", 17, 90, 3) is 3/4 at 90 BPM from bar 17.
SongTempoChange change(std::string id, std::int64_t bar, std::int64_t bpm, std::int64_t beats = 4) {
    return SongTempoChange({std::move(id), bar, bpm, beats, 4});
}

// Holds what a tile shows, plus the id of the change its menu acts on, which is empty for a tile
// without a menu. The defaulted comparison lets whole lists be compared at once.
struct TileText {
    std::string title;
    std::string subtitle;
    std::optional<std::string> menuChangeId;
    bool operator==(const TileText &) const = default;
};

std::vector<TileText> tilesOf(const Song &song) {
    // The view takes the changes already sorted by bar, next to the song that holds them in their
    // own order.
    const TempoMapView view = tempoMapView(song, sortedByBar(song.tempoChanges()));
    // The message dereferences the optional only when the check fails, which is when it holds a
    // text.
    EXPECT_FALSE(view.unavailableText) << *view.unavailableText;
    std::vector<TileText> tiles;
    for (const auto &tile : view.tiles)
        tiles.push_back(
            {tile.title, tile.subtitle, tile.change ? std::optional(tile.change->id()) : std::nullopt});
    return tiles;
}

TEST(TempoMapViewTest, OneTilePerSegmentWithMenusOnlyWhereAChangeStarts) {
    EXPECT_EQ(tilesOf(testing::plainSong(32, 120, {})),
              (std::vector<TileText>{{"Bars 1-32", "120 BPM · 4/4", {}}}));
    // Given as bar 17 before bar 9, yet the tiles come in bar order. A segment ends one bar before
    // the next change: 9 gives "Bars 1-8" and 17 gives "Bars 9-16". The last one runs to the end
    // bar, 32.
    EXPECT_EQ(tilesOf(testing::plainSong(32, 120, {change("b", 17, 90, 3), change("a", 9, 100)})),
              (std::vector<TileText>{{"Bars 1-8", "120 BPM · 4/4", {}},
                                     {"Bars 9-16", "100 BPM · 4/4", "a"},
                                     {"Bars 17-32", "90 BPM · 3/4", "b"}}));
    // Two at one bar: the later in the list sets the values, the menu acts on
    // the first in sorted order.
    EXPECT_EQ(
        tilesOf(testing::plainSong(32, 120, {change("x", 9, 100), change("y", 9, 140)})),
        (std::vector<TileText>{{"Bars 1-8", "120 BPM · 4/4", {}}, {"Bars 9-32", "140 BPM · 4/4", "x"}}));
    // A change at bar 1 replaces the start state and gives the first tile a menu.
    EXPECT_EQ(tilesOf(testing::plainSong(8, 120, {change("one", 1, 60)})),
              (std::vector<TileText>{{"Bars 1-8", "60 BPM · 4/4", "one"}}));
}

TEST(TempoMapViewTest, ARejectedTempoMapShowsOnlyTheError) {
    // Bar 40 lies past the end bar of 32. One bad change makes the whole map unavailable, so there
    // are no tiles at all, not even for the valid bars before it.
    const auto outside =
        tempoMapView(testing::plainSong(32, 120, {change("far", 40, 100)}), {change("far", 40, 100)});
    EXPECT_TRUE(outside.tiles.empty());
    EXPECT_EQ(outside.unavailableText,
              "Tempo map unavailable: Invalid argument (change.barIndex): must be between 1 and 32: 40");
    // An end bar of 0 is rejected even without any change.
    EXPECT_EQ(tempoMapView(testing::plainSong(0, 120, {}), {}).unavailableText,
              "Tempo map unavailable: Invalid argument (song.endBar): must be at least 1: 0");
}

AudioCue cue(AudioCueType type) {
    return AudioCue({.type = type, .volumePercent = 100});
}

TEST(SectionTextsTest, TilesOfLoopsEventsAndBeatPatterns) {
    const SongLoopAlternativeEnding ending({"e", 2, 1, {}, {}, {}});
    EXPECT_EQ(loopTileTitle(SongLoop({"l", 9, 16, 1, {}})), "Bars 9-16");
    EXPECT_EQ(loopTileSubtitle(SongLoop({"l", 9, 16, 1, {}})), "1 repeats");
    EXPECT_EQ(loopTileSubtitle(SongLoop({"l", 9, 16, 2, {ending}})), "2 repeats · 1 alternative endings");

    const SongEvent chorus({"e", 17, "Chorus", cue(AudioCueType::highPulse), 2});
    EXPECT_EQ(songEventTileTitle(chorus), "Chorus · Bar 17");
    EXPECT_EQ(songEventSubtitle(chorus), "High pulse · 2 bars before");
    // Without a cue the subtitle leaves out the bars before, since there is nothing to play early.
    EXPECT_EQ(songEventSubtitle(SongEvent({"e", 1, "Intro", std::nullopt, 0})), "No audio cue");
    const std::vector<std::pair<AudioCueType, std::string>> labels{
        {AudioCueType::intervalSignal, "Interval signal"},
        {AudioCueType::maxSignal, "Max signal"},
        {AudioCueType::lowPulse, "Low pulse"},
        {AudioCueType::midPulse, "Mid pulse"},
        {AudioCueType::highPulse, "High pulse"},
        {AudioCueType::voice, "Voice"},
        {AudioCueType::customFile, "Custom file"}};
    for (const auto &[type, label] : labels) EXPECT_EQ(audioCueTypeLabel(type), label);

    using enum AccentLevel;
    // The label counts the extra notes per beat, one less than the subdivision: two gives "+1",
    // eight gives "+7" and one gives "Off". The accents follow as their initials, and the pass is
    // added only when the pattern names one.
    const SongBarBeatPattern pattern({"p", 5, {high, normal, normal, normal}, Subdivision::two, 2});
    EXPECT_EQ(beatPatternTileTitle(pattern), "Bar 5");
    EXPECT_EQ(beatPatternSubtitle(pattern), "+1 subdivision · H N N N · Pass 2");
    EXPECT_EQ(beatPatternSubtitle(SongBarBeatPattern({"p", 5, {low, mute}, Subdivision::one, std::nullopt})),
              "Off subdivision · L M");
    EXPECT_EQ(beatPatternSubtitle(SongBarBeatPattern({"p", 5, {high}, Subdivision::eight, std::nullopt})),
              "+7 subdivision · H");
}

TEST(SectionTextsTest, EndingForPassSortingAndListTexts) {
    // The second value is the pass and the third is not. Looking for pass 1 finds "b", and pass 2
    // finds nothing although "b" has a 2 in third place.
    const std::vector<SongLoopAlternativeEnding> endings{SongLoopAlternativeEnding({"a", 3, 1, {}, {}, {}}),
                                                         SongLoopAlternativeEnding({"b", 1, 2, {}, {}, {}})};
    EXPECT_EQ(existingEndingForPass(endings, 1)->id(), "b");
    EXPECT_EQ(existingEndingForPass(endings, 2), std::nullopt);

    // "c" and "b" share bar 9 and keep the order they were given in, so the sort must be stable.
    // The tempo map depends on it when two changes start at one bar.
    const auto sorted =
        sortedByBar(std::vector<SongTempoChange>{change("c", 9, 1), change("a", 2, 1), change("b", 9, 2)});
    EXPECT_EQ(sorted[0].id(), "a");
    EXPECT_EQ(sorted[1].id(), "c");
    EXPECT_EQ(sorted[2].id(), "b");

    EXPECT_EQ(songNameFromInput("  Song A \t"), "Song A");
    // A name of only spaces gives no name at all, so a caller need not check for an empty one.
    EXPECT_EQ(songNameFromInput("   "), std::nullopt);
    EXPECT_EQ(deleteSongQuestion("Intro"), "Delete \"Intro\"? This cannot be undone.");
    EXPECT_EQ(tempoMeterText(120, 6, 8), "120 BPM · 6/8");
}

}  // namespace
}  // namespace zentrik
