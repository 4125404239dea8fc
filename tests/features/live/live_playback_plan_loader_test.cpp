/*
 * Checks how songs and setlists become playback plans, and how count-in bars are built and joined
 * to a song's beat map. The loader reads from an in-memory store, where a song needs both its
 * record and a generated beat map; tests leave out one or the other to reach the failure paths. A
 * setlist turns into one flat list of segments, each song preceded by its transition steps. The
 * count-in functions work on beat maps alone and need no store.
 */
#include "features/live/live_playback_plan_loader.h"
#include "core/errors.h"
#include "core/timing/song_fixtures.h"
#include "core/timing/song_playback_beatmap.h"
#include "support/in_memory_song_repository.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using namespace testing;

SetlistTransitionStep step(SetlistTransitionStepType type, std::int64_t value,
                           std::optional<AudioCue> cue = std::nullopt) {
    return SetlistTransitionStep({.id = "s", .type = type, .value = value, .audioCue = std::move(cue)});
}

// The title differs from the song's id so that a test can tell which item a segment was made from.
SetlistItem item(std::string songId, bool enabled, std::vector<SetlistTransitionStep> steps = {}) {
    return SetlistItem({.id = "item-" + songId,
                        .songId = songId,
                        .songTitle = "Title " + songId,
                        .playbackEnabled = enabled,
                        .playAttachedAudio = true,
                        .transitionSteps = std::move(steps)});
}

Setlist setlist(std::vector<SetlistItem> items) {
    return Setlist({.id = "list", .title = "Gig", .createdAt = DateTime{}, .items = std::move(items)});
}

// The id is replaced in the raw fields and the song built anew, which lets one fixture supply
// several distinct songs.
Song songWithId(std::string id, std::int64_t countInBars = 0) {
    auto fields = plainSong(4).copyWith({.countInBars = countInBars}).fields();
    fields.id = std::move(id);
    return Song(std::move(fields));
}

class LivePlaybackPlanLoaderTest : public ::testing::Test {
protected:
    // Both steps are needed before a plan can be loaded: a song that is only put in the store
    // makes the loader throw.
    void add(const Song &song) {
        songs.put(song);
        runTask(songs.regenerateBeatmap(song.id()));
    }
    InMemorySongRepository songs;
    LivePlaybackPlanLoader loader{songs};
};

// A gives a count-in, a 5 s wait and its song, B is switched off and gives nothing, and C gives
// its song: four segments. Songs are numbered from 1 over those that play, so C is song 2 although
// it is third in the list.
TEST_F(LivePlaybackPlanLoaderTest, SetlistFlattensEnabledItemsWithTheirStepsFirst) {
    for (const auto *id : {"A", "B", "C"}) add(songWithId(id));
    const auto plan =
        runTask(loader.loadSetlist(setlist({item("A", true,
                                                 {step(SetlistTransitionStepType::countInBars, 2),
                                                  step(SetlistTransitionStepType::pauseTimer, 5)}),
                                            item("B", false), item("C", true)})));

    ASSERT_EQ(plan.segments.size(), 4u);
    EXPECT_EQ(plan.totalSongs, 2);
    EXPECT_TRUE(std::holds_alternative<SetlistCountInSegment>(plan.segments[0]));
    EXPECT_EQ(std::get<SetlistWaitSegment>(plan.segments[1]).seconds, 5);
    EXPECT_EQ(std::get<SetlistSongSegment>(plan.segments[2]).title, "Title A");
    EXPECT_EQ(std::get<SetlistSongSegment>(plan.segments[3]).songIndex, 2);
    // Steps carry the number of the song they lead into, so A's count-in and wait already belong
    // to song 1.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(segmentSongIndex(plan.segments[i]), 1);
}

// Two count-in bars give three entries, because the song's first bar is appended as the bar the
// count-in lands on. Labels run -2, -1, 1 with no zero, while playback indexes run 1, 2, 3. Tempo
// and metre come from the song's first bar, here 90 BPM in 3/4.
TEST_F(LivePlaybackPlanLoaderTest, CountInBeatmapCopiesTheFirstSongBarWithoutItsEventsOrCues) {
    const Song song = songWithId("A").copyWith(
        {.startBpm = 90, .beatsPerBar = 3, .songEvents = std::vector{cuedEvent("e", 1, "Go", 0)}});
    const auto countIn = buildCountInBeatmap(2, SongPlaybackBeatmapBuilder().build(song));

    ASSERT_EQ(countIn.entries().size(), 3u);
    EXPECT_EQ(countIn.entries()[0].barLabel(), "-2");
    EXPECT_EQ(countIn.entries()[1].barLabel(), "-1");
    EXPECT_EQ(countIn.entries()[1].bpm(), 90);
    EXPECT_EQ(countIn.entries()[1].beatsPerBar(), 3);
    EXPECT_EQ(countIn.entries()[2].playbackBarIndex(), 3);
    EXPECT_EQ(countIn.entries()[2].barLabel(), "1");
    // The song's own segment carries the events and cues of bar 1; left in this copy as well, they
    // would be there twice.
    EXPECT_TRUE(countIn.entries()[2].events().empty());
    EXPECT_TRUE(countIn.entries()[2].audioCueTriggers().empty());
    // A count-in needs at least one bar, so zero is refused instead of giving an empty lead-in.
    EXPECT_THROW(buildCountInBeatmap(0, SongPlaybackBeatmapBuilder().build(song)), InvalidArgumentError);
}

// In a setlist a count-in comes from a transition step, so the two bars stored with the song are
// removed and the rest renumbered: the bar labelled 1 moves from playback index 3 to 1.
TEST_F(LivePlaybackPlanLoaderTest, ASongsOwnCountInIsDroppedInASetlist) {
    add(songWithId("A", 2));
    const auto plan = runTask(loader.loadSetlist(setlist({item("A", true)})));
    const auto &song = std::get<SetlistSongSegment>(plan.segments.at(0));
    EXPECT_EQ(song.beatmap.entries().front().barLabel(), "1");
    EXPECT_EQ(song.beatmap.entries().front().playbackBarIndex(), 1);

    // The song passed here has no count-in of its own. The 2 comes from the stored beat map, which
    // the loader finds by the song's id.
    const auto single = runTask(loader.loadSong(songWithId("A")));
    EXPECT_EQ(single.beatmap.countInBarCount(), 2) << "a single song keeps its count-in";
    EXPECT_TRUE(single.playLinkedAudio);
}

// The missing song takes its manual step with it, and the numbering closes up: A is song 1 of 1
// although it is the second item.
TEST_F(LivePlaybackPlanLoaderTest, ADeletedSongIsSkippedLikeASwitchedOffOne) {
    add(songWithId("A"));
    const auto plan = runTask(loader.loadSetlist(
        setlist({item("gone", true, {step(SetlistTransitionStepType::manual, 0)}), item("A", true)})));
    ASSERT_EQ(plan.segments.size(), 1u) << "the deleted song's steps go with it";
    EXPECT_EQ(plan.totalSongs, 1);
    EXPECT_EQ(std::get<SetlistSongSegment>(plan.segments[0]).songIndex, 1);
    EXPECT_EQ(std::get<SetlistSongSegment>(plan.segments[0]).title, "Title A");
}

TEST_F(LivePlaybackPlanLoaderTest, FailuresPassToTheCaller) {
    add(songWithId("A"));
    songs.put(songWithId("restored"));  // no beat map yet
    // A switched-off item is never looked up, so an absent song gives an empty plan and no error.
    EXPECT_TRUE(runTask(loader.loadSetlist(setlist({item("B", false)}))).segments.empty());
    // A missing song is an error when it is loaded alone, although a setlist passes over it.
    EXPECT_THROW(runTask(loader.loadSong(songWithId("gone"))), StateError);
    // Unlike a deleted song, one that is stored without a beat map fails the whole setlist.
    EXPECT_THROW(runTask(loader.loadSetlist(setlist({item("restored", true)}))), StateError);
    // The song itself would load; it is the audio step without a cue that makes the plan fail.
    EXPECT_THROW(
        runTask(loader.loadSetlist(setlist({item("A", true, {step(SetlistTransitionStepType::audio, 0)})}))),
        StateError);
    // The plain metronome has nothing to plan, which is reported as an empty optional and not as
    // an error.
    EXPECT_EQ(runTask(loader.load(metronomeViewContext())), std::nullopt);
}

TEST(CountInFlowTest, PrependedCountInRunsIntoTheSongAndASilentEndMutesOnlyTheLastBar) {
    const SongBeatmap song = SongPlaybackBeatmapBuilder().build(plainSong(3));
    const auto countIn = buildCountInBeatmap(2, song);
    // The count-in already ends with a copy of the song's first bar. Joining drops that copy, so 2
    // + 3 bars give five entries instead of six, and the song begins at playback index 3.
    const auto flowing = prependCountIn(countIn, song);
    ASSERT_EQ(flowing.entries().size(), 5u);
    EXPECT_EQ(flowing.countInBarCount(), 2);
    EXPECT_EQ(flowing.firstSongEntry().playbackBarIndex(), 3);
    EXPECT_EQ(flowing.entries()[4].barLabel(), "3");

    // Mutes the four beats of the appended song bar and leaves the counted bars audible, so the
    // count-in can run up to the song's downbeat without clicking on it.
    const auto silent = withSilentSongStart(countIn);
    EXPECT_EQ(silent.entries()[2].accentPattern(),
              (std::vector{AccentLevel::mute, AccentLevel::mute, AccentLevel::mute, AccentLevel::mute}));
    EXPECT_EQ(silent.entries()[1].accentPattern(), countIn.entries()[1].accentPattern());
}

}  // namespace
}  // namespace zentrik
