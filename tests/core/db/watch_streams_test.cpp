/*
 * Follows live queries on songs, setlists and presets and checks which writes make them deliver
 * again. A test subscribes through Emissions, which gathers values and errors, then writes through
 * a DAO and calls barrier() before it looks at the lists. The barrier is needed because deliveries
 * would otherwise still be under way when they are counted. Besides the contents, the tests count
 * emissions, so a needless reload fails as surely as a missing one.
 */
#include "db_test_support.h"

#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::at;
using testing::barrier;
using testing::fullSong;
using testing::plainSong;
using testing::runTask;

// Every value a watch delivered, in order.
template <typename T>
struct Emissions {
    std::vector<T> values;
    std::vector<std::string> errors;
    // Must stay the last member. Members are initialised in declaration order, and listen() may
    // deliver a value at once, so both vectors have to exist before it runs.
    zt::sqlite::Subscription subscription;

    // The callbacks capture this object's address, so it must not be copied or moved while it is
    // subscribed.
    explicit Emissions(const zt::sqlite::Watch<T> &watch)
        : subscription(watch.listen(
              [this](const T &value) { values.push_back(value); },
              [this](const std::exception_ptr &error) { errors.push_back(testing::messageOf(error)); })) {}
};

std::vector<std::string> idsOf(const std::vector<Song> &songs) {
    std::vector<std::string> ids;
    for (const Song &song : songs) ids.push_back(song.id());
    return ids;
}

class WatchStreamsTest : public testing::OpenDatabaseTest {
protected:
    // Bound while the fixture is being constructed, so the base class must have the database ready
    // in its constructor; SetUp() would run too late.
    const SongDao &songs = database->songDao();
};

TEST_F(WatchStreamsTest, AllSongsEmitAfterEachCommittedSongWriteAndReplayToALateListener) {
    const auto watch = songs.watchAllSongs();
    Emissions<std::vector<Song>> early(watch);
    barrier(*database);
    ASSERT_EQ(early.values.size(), 1u);
    EXPECT_TRUE(early.values.back().empty());

    runTask(songs.saveSong(fullSong("a")));
    barrier(*database);
    ASSERT_EQ(early.values.size(), 2u);
    EXPECT_EQ(early.values.back(), std::vector<Song>{fullSong("a")});

    // Only the beat-map table is written: the list does not change.
    runTask(songs.regenerateBeatmap("a"));
    barrier(*database);
    EXPECT_EQ(early.values.size(), 2u);

    Emissions<std::vector<Song>> late(watch);
    // No barrier comes before this check: the late listener is given the latest list during
    // listen() itself, and not the earlier empty one.
    EXPECT_EQ(late.values, std::vector<std::vector<Song>>{{fullSong("a")}});

    // Two writes share one barrier and only the last list is checked, so the result holds whether
    // they are delivered together or one by one.
    runTask(songs.saveSong(plainSong("b", at(1800000000))));
    runTask(songs.deleteSong("a"));
    barrier(*database);
    EXPECT_EQ(idsOf(early.values.back()), std::vector<std::string>{"b"});
    EXPECT_EQ(idsOf(late.values.back()), std::vector<std::string>{"b"});
    EXPECT_TRUE(early.errors.empty());
}

TEST_F(WatchStreamsTest, OneSongIsNoneUntilSavedAndAfterDeleted) {
    Emissions<std::optional<Song>> emissions(songs.watchSongById("a"));
    barrier(*database);
    runTask(songs.saveSong(fullSong("a")));
    barrier(*database);
    runTask(songs.deleteSong("a"));
    barrier(*database);
    // The full sequence is compared, so a repeated value would fail as well as a missing one.
    EXPECT_EQ(emissions.values,
              (std::vector<std::optional<Song>>{std::nullopt, fullSong("a"), std::nullopt}));
}

TEST_F(WatchStreamsTest, AFailedSaveEmitsNothing) {
    runTask(songs.saveSong(fullSong("a")));
    Emissions<std::vector<Song>> emissions(songs.watchAllSongs());
    barrier(*database);
    // Song b takes over the loops of song a, ids included. Loop ids are the primary key of their
    // table, so the insert collides and the save throws.
    const Song clash = plainSong("b", at(1)).copyWith({.loops = fullSong("a").loops()});
    EXPECT_ANY_THROW(runTask(songs.saveSong(clash)));
    barrier(*database);
    // The one value is the list delivered on subscribing.
    EXPECT_EQ(emissions.values.size(), 1u);
}

TEST_F(WatchStreamsTest, AFailingLoadArrivesAsAnError) {
    runTask(songs.saveSong(fullSong("a")));
    Emissions<std::vector<Song>> emissions(songs.watchAllSongs());
    barrier(*database);
    // Writes past the DAO to plant text that is not valid JSON. The second update touches the
    // songs table, which the list follows, so the songs are loaded again and the damaged pattern
    // is parsed.
    runTask(database->database().run([](zt::sqlite::Connection &connection) {
        connection.execute("UPDATE song_bar_beat_patterns SET accents_json = 'x' WHERE id = 'a-p1'");
        connection.execute("UPDATE songs SET title = 'Touched' WHERE id = 'a'");
    }));
    barrier(*database);
    ASSERT_EQ(emissions.errors.size(), 1u);
    EXPECT_TRUE(emissions.errors[0].starts_with("Format error: ")) << emissions.errors[0];
}

TEST_F(WatchStreamsTest, SetlistAndPresetListsFollowTheirTopTables) {
    Emissions<std::vector<Setlist>> allSetlists(database->setlistDao().watchAllSetlists());
    Emissions<std::optional<Setlist>> oneSetlist(database->setlistDao().watchSetlistById("s"));
    Emissions<std::vector<MetronomePreset>> presets(database->presetDao().watchAllPresets());
    barrier(*database);

    runTask(database->setlistDao().saveSetlist(testing::sampleSetlist("s")));
    runTask(database->presetDao().savePreset(testing::samplePreset("p", "P")));
    barrier(*database);
    EXPECT_EQ(allSetlists.values.back(), std::vector<Setlist>{testing::sampleSetlist("s")});
    EXPECT_EQ(oneSetlist.values.back(), testing::sampleSetlist("s"));
    EXPECT_EQ(presets.values.back(), std::vector<MetronomePreset>{testing::samplePreset("p", "P")});
    // One value from subscribing and one from the save. The preset list likewise has two, so
    // saving a setlist did not reload it.
    EXPECT_EQ(allSetlists.values.size(), 2u);
    EXPECT_EQ(presets.values.size(), 2u);

    runTask(database->setlistDao().deleteSetlist("s"));
    barrier(*database);
    EXPECT_EQ(oneSetlist.values.back(), std::nullopt);
    // Deleting a setlist leaves the preset list alone, so its count stays at two.
    EXPECT_EQ(presets.values.size(), 2u);
}

}  // namespace
}  // namespace zentrik
