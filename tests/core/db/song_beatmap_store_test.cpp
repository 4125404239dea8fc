/*
 * Checks how a song's beat map is built, stored and read. The path is saveSong, then
 * regenerateBeatmap, which builds the map from the stored song and writes it as rows, then
 * getSongBeatmap, which puts the map together from those rows. Expected maps come from running the
 * same builder on the song in memory, so the tests cover storage and not the builder's own rules.
 */
#include "db_test_support.h"

#include "core/errors.h"
#include "core/timing/song_playback_beatmap.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::fullSong;
using testing::runTask;
using zt::sqlite::Connection;

class SongBeatmapStoreTest : public testing::OpenDatabaseTest {
protected:
    const SongDao &dao() { return database->songDao(); }
};

TEST_F(SongBeatmapStoreTest, TheStoredBeatMapIsTheBuildersAndReadsBackWhole) {
    const Song song = fullSong("a");
    runTask(dao().saveSong(song));
    runTask(dao().regenerateBeatmap("a"));
    const SongBeatmap expected = SongPlaybackBeatmapBuilder().build(song);
    EXPECT_EQ(runTask(dao().getSongBeatmap("a")), expected);

    const auto rows = runTask(database->database().run([](Connection &connection) {
        return connection.query("SELECT id, sort_order FROM song_beatmap_entries ORDER BY sort_order");
    }));
    ASSERT_EQ(rows.size(), expected.entries().size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row ids count from 1 while sort_order counts from 0: the first entry is "a:1" at
        // position 0.
        EXPECT_EQ(rows[i].get<std::string>("id"), "a:" + std::to_string(i + 1));
        EXPECT_EQ(rows[i].get<std::int64_t>("sort_order"), static_cast<std::int64_t>(i));
    }
}

TEST_F(SongBeatmapStoreTest, RegeneratingReplacesTheOldRows) {
    const Song song = fullSong("a");
    runTask(dao().saveSong(song));
    runTask(dao().regenerateBeatmap("a"));
    // Dropping the loops and moving the end changes the map, so rows surviving from the first
    // build would break the comparison.
    const Song shorter = song.copyWith({.endBar = 30, .loops = std::vector<SongLoop>{}});
    runTask(dao().saveSong(shorter));
    runTask(dao().regenerateBeatmap("a"));
    EXPECT_EQ(runTask(dao().getSongBeatmap("a")), SongPlaybackBeatmapBuilder().build(shorter));
}

TEST_F(SongBeatmapStoreTest, ABeatMapThatComesOutAsStoredIsNotWrittenAgain) {
    runTask(dao().saveSong(fullSong("a")));
    runTask(dao().regenerateBeatmap("a"));
    // Three regenerations follow the first, but only two commits are expected: the first finds the
    // stored rows already right and writes nothing, the edit commits once, and the last one
    // repairs it.
    const testing::CommitLog commits(*database);
    runTask(dao().regenerateBeatmap("a"));
    execute("UPDATE song_beatmap_entries SET bar_label = 'edited' WHERE id = 'a:7'");
    runTask(dao().regenerateBeatmap("a"));
    // Earlier jobs must be finished before the notices are compared.
    testing::barrier(*database);
    EXPECT_EQ(commits.notices,
              (std::vector<zt::sqlite::TableSet>{{"song_beatmap_entries"}, {"song_beatmap_entries"}}));
    EXPECT_EQ(runTask(dao().getSongBeatmap("a")), SongPlaybackBeatmapBuilder().build(fullSong("a")));
}

TEST_F(SongBeatmapStoreTest, MissingSongsAndBeatMapsAreStateErrors) {
    EXPECT_EQ(testing::failureOf(dao().regenerateBeatmap("nope")),
              "Bad state: Cannot regenerate beatmap: song not found (nope)");
    // Saving alone creates no beat map, so reading one before regenerating fails.
    runTask(dao().saveSong(fullSong("a")));
    EXPECT_EQ(testing::failureOf(dao().getSongBeatmap("a")), "Bad state: Beatmap not found for song: a");
}

TEST_F(SongBeatmapStoreTest, ASongTheBuilderRefusesKeepsItsOldBeatMap) {
    const Song song = fullSong("a");
    runTask(dao().saveSong(song));
    runTask(dao().regenerateBeatmap("a"));
    // The song still loads with this count, but the builder refuses it. The failure must leave the
    // old rows in place.
    execute("UPDATE song_loops SET repeat_count = 1000000 WHERE id = 'a-l1'");
    EXPECT_THROW(runTask(dao().regenerateBeatmap("a")), InvalidArgumentError);
    EXPECT_EQ(runTask(dao().getSongBeatmap("a")), SongPlaybackBeatmapBuilder().build(song));
}

TEST_F(SongBeatmapStoreTest, MalformedRowsFailTheRead) {
    runTask(dao().saveSong(fullSong("a")));
    runTask(dao().regenerateBeatmap("a"));
    execute(R"(UPDATE song_beatmap_entries SET events_json = '{"id":"x"}' WHERE id = 'a:3')");
    EXPECT_EQ(testing::failureOf(dao().getSongBeatmap("a")),
              "Format error: Beatmap events must decode to a list.");
    // Each update also repairs the column spoiled before it, so every failure has a single cause.
    execute(R"(UPDATE song_beatmap_entries SET events_json = '[]', bar_kind = 'intro' WHERE id = 'a:3')");
    EXPECT_THROW(runTask(dao().getSongBeatmap("a")), InvalidArgumentError);
    // The stored bar numbers must run 1 to n.
    execute("UPDATE song_beatmap_entries SET bar_kind = 'notation', playback_bar_index = 9 WHERE id = 'a:3'");
    EXPECT_THROW(runTask(dao().getSongBeatmap("a")), InvalidArgumentError);
}

}  // namespace
}  // namespace zentrik
