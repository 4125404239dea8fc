/*
 * Exercises the song, setlist and preset repositories against the database behind the shared
 * fixture, mostly by saving records, changing them and reading them back whole. Two kinds of
 * failure are kept apart: a missing record fails with a state error, read through failureOf, while
 * an invalid record raises from the call itself, read through raisedMessage. A song's beatmap is
 * stored separately and changes when it is regenerated, not when the song is saved. Tests about
 * rejected writes therefore compare both the record and its beatmap.
 */
#include "core/errors.h"

#include "repository_test.h"
#include "support/run_task.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using namespace testing;  // sample records and helpers

class DatabaseRepositoriesTest : public RepositoryTest {
protected:
    std::vector<SongBeatmapEntry> storedBeatmap(const std::string &songId) {
        // Returning by value copies the entries out before the temporary beatmap is destroyed. If
        // the song has no stored beatmap, the load's error comes out of here.
        return runTask(songs.loadSongBeatmap(songId)).entries();
    }
};

// The message of the InvalidArgumentError a call raises, or "no failure".
template <typename Call>
std::string raisedMessage(Call call) {
    // The callers drop the returned task without running it, so an error kept inside a task would
    // go unseen and give "no failure". Exceptions of other types pass through to the test.
    try {
        call();
    } catch (const InvalidArgumentError &error) {
        return error.message();
    }
    return "no failure";
}

TEST_F(DatabaseRepositoriesTest, LoadingAMissingRecordIsAStateErrorWhileGetByIdAnswersNone) {
    EXPECT_EQ(failureOf(songs.loadSong("nope")), "Bad state: Song not found: nope");
    EXPECT_EQ(runTask(songs.getSongById("nope")), std::nullopt);
    EXPECT_EQ(failureOf(setlists.loadSetlist("nope")), "Bad state: Setlist not found: nope");
    // The 100-character id must appear uncut in the message and survive saving and loading
    // unchanged.
    const std::string longId(100, 'x');
    EXPECT_EQ(failureOf(songs.loadSong(longId)), "Bad state: Song not found: " + longId);
    runTask(songs.saveSong(plainSong(longId, at(1))));
    EXPECT_EQ(runTask(songs.loadSong(longId)).id(), longId);
    runTask(songs.deleteSong(longId));
}

TEST_F(DatabaseRepositoriesTest, AnUpdateWritesOnlyASongThatIsStillStored) {
    const Song song = fullSong("song");
    EXPECT_EQ(failureOf(songs.updateSong(song)), "Bad state: Song not found: song");
    // The refused update must not have inserted the song: an update never acts as a save.
    EXPECT_EQ(runTask(songs.getSongById("song")), std::nullopt);

    runTask(songs.saveSong(song));
    runTask(songs.updateSong(song.copyWith({.title = "Updated", .clearLinkedAudio = true})));
    EXPECT_EQ(runTask(songs.loadSong("song")), song.copyWith({.title = "Updated", .clearLinkedAudio = true}));
    // The song is stored by now, so the failure comes from endBar alone, and from the call rather
    // than its task.
    EXPECT_EQ(raisedMessage([&] { (void)songs.updateSong(song.copyWith({.endBar = 0})); }),
              "Song.endBar must be greater than or equal to 1.");
}

TEST_F(DatabaseRepositoriesTest, SongSummariesFollowTheListOrderAndEveryWrite) {
    std::vector<std::vector<SongSummary>> emitted;
    const auto subscription = songs.watchSongSummaries().listen(
        [&](const std::vector<SongSummary> &list) { emitted.push_back(list); });
    runTask(songs.saveSong(plainSong("old", at(1), "Old")));
    runTask(songs.saveSong(fullSong("new", at(2))));
    // Summaries arrive through the event loop and the number of emissions is not fixed, so the
    // test waits for a list with both songs. The empty check guards back(), and the ASSERT stops
    // the test before the next line would use it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !emitted.empty() && emitted.back().size() == 2; }));
    // "new" carries the later time, at(2) against at(1), and so comes first although it was saved
    // last.
    EXPECT_EQ(emitted.back(),
              (std::vector<SongSummary>{{"new", "Full new", 120, 4, 4}, {"old", "Old", 100, 4, 4}}));
}

TEST_F(DatabaseRepositoriesTest, SavedRecordsLoadBackWhole) {
    runTask(songs.saveSong(fullSong("a")));
    runTask(setlists.saveSetlist(sampleSetlist("s")));
    runTask(presets.savePreset(samplePreset("p", "Slow")));

    EXPECT_EQ(runTask(songs.loadSong("a")), fullSong("a"));
    EXPECT_EQ(runTask(songs.getAllSongs()), std::vector<Song>{fullSong("a")});
    EXPECT_EQ(runTask(setlists.loadSetlist("s")), sampleSetlist("s"));
    EXPECT_EQ(runTask(setlists.getAllSetlists()), std::vector<Setlist>{sampleSetlist("s")});
    EXPECT_EQ(runTask(presets.getAllPresets()), std::vector<MetronomePreset>{samplePreset("p", "Slow")});
}

TEST_F(DatabaseRepositoriesTest, AnInvalidSaveRaisesFromTheCallAndLeavesTheStoredRecordAndBeatmap) {
    const Song song = fullSong("a");
    runTask(songs.saveSong(song));
    // Gives the song a beatmap, so that the comparison below can show a rejected save leaves it
    // alone.
    runTask(songs.regenerateBeatmap("a"));
    const auto beatmap = storedBeatmap("a");

    // The error comes from the call itself: no task exists to run.
    EXPECT_EQ(raisedMessage([&] { (void)songs.saveSong(song.copyWith({.title = " "})); }),
              "Song.title must not be empty.");
    EXPECT_EQ(runTask(songs.loadSong("a")), song);
    EXPECT_EQ(storedBeatmap("a"), beatmap);

    runTask(setlists.saveSetlist(sampleSetlist("s")));
    auto blankSetlist = sampleSetlist("s").fields();
    blankSetlist.title = "";
    // The setlist is built inside the lambda, so a rejection by its constructor is caught just
    // like one by saveSetlist.
    EXPECT_EQ(raisedMessage([&] { (void)setlists.saveSetlist(Setlist(blankSetlist)); }),
              "Setlist.title must contain at least 1 non-whitespace character.");
    EXPECT_EQ(runTask(setlists.loadSetlist("s")), sampleSetlist("s"));

    EXPECT_EQ(raisedMessage([&] { (void)presets.savePreset(samplePreset("p", "")); }),
              "Preset name must not be empty.");
    // No preset was saved earlier in this test, so a count of 0 shows that the rejected one left
    // no row.
    EXPECT_EQ(count("metronome_presets"), 0);
}

TEST_F(DatabaseRepositoriesTest, TheStoredBeatmapFollowsASaveOnlyOnceRegenerated) {
    EXPECT_EQ(failureOf(songs.loadSongBeatmap("a")), "Bad state: Beatmap not found for song: a");
    const Song song = plainSong("a", at(1700000000));
    runTask(songs.saveSong(song));
    EXPECT_EQ(failureOf(songs.loadSongBeatmap("a")), "Bad state: Beatmap not found for song: a");

    runTask(songs.regenerateBeatmap("a"));
    const auto eightBars = storedBeatmap("a");
    ASSERT_EQ(eightBars.size(), 8u);

    runTask(songs.saveSong(song.copyWith({.endBar = 12})));
    // The song now ends at bar 12, yet the old 8 entries must remain until regenerateBeatmap runs.
    // After that there are 12, one for each bar.
    EXPECT_EQ(storedBeatmap("a"), eightBars);
    runTask(songs.regenerateBeatmap("a"));
    EXPECT_EQ(storedBeatmap("a").size(), 12u);

    EXPECT_EQ(failureOf(songs.regenerateBeatmap("nope")),
              "Bad state: Cannot regenerate beatmap: song not found (nope)");
}

TEST_F(DatabaseRepositoriesTest, ASetlistKeepsAnItemWhoseSongWasDeleted) {
    runTask(songs.saveSong(plainSong("a", at(1700000000))));
    runTask(setlists.saveSetlist(sampleSetlist("s")));  // its first item names song "a"
    runTask(songs.deleteSong("a"));

    const Setlist loaded = runTask(setlists.loadSetlist("s"));
    EXPECT_EQ(loaded, sampleSetlist("s"));
    // The item holds its own copy of the song's id and title, so it loads in full without the
    // song's row.
    EXPECT_EQ(loaded.items()[0].songId(), "a");
    EXPECT_EQ(loaded.items()[0].songTitle(), "Song A");
    // Saving again must also accept the id of the deleted song; otherwise such a setlist could no
    // longer be edited.
    runTask(setlists.saveSetlist(loaded.copyWith({.title = "Renamed"})));
    EXPECT_EQ(runTask(setlists.loadSetlist("s")).title(), "Renamed");
}

TEST_F(DatabaseRepositoriesTest, DeletingRemovesTheRecordAndAnUnknownIdIsNoError) {
    runTask(songs.saveSong(fullSong("a")));
    runTask(songs.regenerateBeatmap("a"));
    runTask(setlists.saveSetlist(sampleSetlist("s")));
    runTask(presets.savePreset(samplePreset("p", "Slow")));

    runTask(songs.deleteSong("nope"));
    runTask(setlists.deleteSetlist("nope"));
    runTask(presets.deletePreset("nope"));
    // One song, one setlist and one preset add up to 3, so deleting unknown ids removed nothing.
    EXPECT_EQ(count("songs") + count("setlists") + count("metronome_presets"), 3);

    runTask(songs.deleteSong("a"));
    runTask(setlists.deleteSetlist("s"));
    runTask(presets.deletePreset("p"));
    // The beatmap and setlist item tables are checked too: deleting a song or setlist must take
    // its dependent rows along, though no call here names them.
    for (const char *table :
         {"songs", "song_beatmap_entries", "setlists", "setlist_items", "metronome_presets"})
        EXPECT_EQ(count(table), 0) << table;
}

}  // namespace
}  // namespace zentrik
