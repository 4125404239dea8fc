/*
 * Checks that a beatmap accepts only gap-free playback numbering, finds bars by that number, and
 * can be stripped of its count-in. The helpers build lists in which count-in bars come first and
 * song bars follow in one running playback numbering; the tests wrap such lists in a map and
 * compare lookups or error texts. With a count-in, playback numbers and printed labels differ, so
 * a lookup that mixed the two up would return the wrong bar.
 */
#include "core/domain/song_beatmap.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrik {
namespace {

// The label doubles as the source of the notation bar, so an entry that is not a count-in needs a
// label std::stoll can parse: "3" gives notation bar 3. A count-in entry has no notation bar, and
// its label stays plain text.
SongBeatmapEntry entry(std::int64_t playbackBarIndex, std::string label, SongBeatmapBarKind kind) {
    const bool countIn = kind == SongBeatmapBarKind::countIn;
    std::vector<SongBeatmapAudioCueTrigger> triggers;
    triggers.emplace_back(SongBeatmapAudioCueTrigger::Fields{
        .sourceEventId = "e1",
        .sourceBarLabel = "1",
        .label = "Intro",
        .audioCue = AudioCue({.type = AudioCueType::lowPulse, .volumePercent = 100}),
    });
    return SongBeatmapEntry({
        .playbackBarIndex = playbackBarIndex,
        .barLabel = label,
        .barKind = kind,
        .repeatPass = 1,
        .notationBarIndex = countIn ? std::nullopt : std::optional<std::int64_t>(std::stoll(label)),
        .bpm = 120,
        .beatsPerBar = 4,
        .beatUnit = 4,
        .subdivision = Subdivision::one,
        .accentPattern = {AccentLevel::high, AccentLevel::normal, AccentLevel::normal, AccentLevel::normal},
        .events = {},
        .audioCueTriggers = triggers,
    });
}

// countIn count-in bars labelled -n … -1, then song bars 1 … songBars.
std::vector<SongBeatmapEntry> entries(int countIn, int songBars) {
    std::vector<SongBeatmapEntry> list;
    for (int n = countIn; n >= 1; --n) {
        // Numbering from the list's size carries on across both loops: entries(2, 8) puts "-2" and
        // "-1" at playback bars 1 and 2, and song bar "1" at 3.
        list.push_back(entry(static_cast<std::int64_t>(list.size()) + 1, "-" + std::to_string(n),
                             SongBeatmapBarKind::countIn));
    }
    for (int bar = 1; bar <= songBars; ++bar) {
        list.push_back(entry(static_cast<std::int64_t>(list.size()) + 1, std::to_string(bar),
                             SongBeatmapBarKind::notation));
    }
    return list;
}

// The caller names the expected error type; an exception outside that type is not turned into text
// but escapes and fails the test.
template <typename Error, typename Fn>
std::string errorTextOf(Fn fn) {
    try {
        fn();
    } catch (const Error &error) {
        return errorText(error);
    }
    return "no error";
}

TEST(SongBeatmapTest, EntriesMustBeNumberedFromOneWithoutGaps) {
    std::vector<SongBeatmapEntry> list = {entry(1, "1", SongBeatmapBarKind::notation),
                                          entry(2, "2", SongBeatmapBarKind::notation),
                                          entry(4, "3", SongBeatmapBarKind::notation)};
    EXPECT_EQ(
        errorTextOf<InvalidArgumentError>([&] { SongBeatmap map(list); }),
        "Invalid argument: Beatmap entries must be sequential from 1..n. Expected playback bar 3, got 4.");
}

TEST(SongBeatmapTest, EmptyMap) {
    // A map without entries is valid to build; only asking it for an entry is an error.
    const SongBeatmap map({});
    EXPECT_EQ(map.countInBarCount(), 0);
    EXPECT_EQ(errorTextOf<StateError>([&] { map.firstSongEntry(); }),
              "Bad state: Beatmap has no song entries.");
    EXPECT_EQ(errorTextOf<StateError>([&] { map.entryForPlaybackBar(1); }),
              "Bad state: Beatmap entry not found for playback bar 1.");
    EXPECT_EQ(map.withoutCountIn().entries().size(), 0u);
}

TEST(SongBeatmapTest, CountInIsCountedSkippedAndRemoved) {
    const SongBeatmap map(entries(2, 8));
    EXPECT_EQ(map.countInBarCount(), 2);
    EXPECT_EQ(map.firstSongEntry().playbackBarIndex(), 3);

    const SongBeatmap song = map.withoutCountIn();
    ASSERT_EQ(song.entries().size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const SongBeatmapEntry &e = song.entries()[i];
        EXPECT_EQ(e.playbackBarIndex(), static_cast<std::int64_t>(i) + 1);
        EXPECT_EQ(e.barLabel(), std::to_string(i + 1));
        // Everything but the number is carried over, cue triggers included.
        EXPECT_EQ(e.audioCueTriggers(), map.entries()[i + 2].audioCueTriggers());
        EXPECT_EQ(e.notationBarIndex(), map.entries()[i + 2].notationBarIndex());
    }
    EXPECT_EQ(song.countInBarCount(), 0);
    // Comparing addresses rather than contents requires a map without a count-in to hand back the
    // same entry list, not an equal copy.
    EXPECT_EQ(&song.withoutCountIn().entries(), &song.entries());
}

TEST(SongBeatmapTest, EntryForPlaybackBarWithinTheMapOnly) {
    const SongBeatmap map(entries(1, 3));
    EXPECT_EQ(map.entryForPlaybackBar(4).barLabel(), "3");
    EXPECT_EQ(map.entryForPlaybackBar(1).barLabel(), "-1");
    EXPECT_EQ(errorTextOf<StateError>([&] { map.entryForPlaybackBar(0); }),
              "Bad state: Beatmap entry not found for playback bar 0.");
    EXPECT_EQ(errorTextOf<StateError>([&] { map.entryForPlaybackBar(5); }),
              "Bad state: Beatmap entry not found for playback bar 5.");
    // 4294967297 is 2^32 + 1, so a lookup that narrowed the number to 32 bits would find bar 1
    // instead of throwing.
    EXPECT_THROW(map.entryForPlaybackBar(4294967297), StateError);
}

}  // namespace
}  // namespace zentrik
