/*
 * Tests how a song and its child lists are saved, loaded and deleted through SongDao, on a new
 * database file for each test. A song spreads over the tables in songTables, and a load gathers it
 * again, so most checks compare whole Song values. Row counts and raw queries cover what equality
 * can't show, such as rows left behind or stored positions. CommitLog records which tables each
 * commit reports, which tells a rolled-back or empty write from a real one.
 */
#include "db_test_support.h"

#include "core/errors.h"

#include "sqlite/error.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::at;
using testing::barrier;
using testing::fullSong;
using testing::plainSong;
using testing::runTask;
using zt::sqlite::Connection;

// The song table and all tables that a song's deletion reaches. The list serves both for row
// counts and as the exact set of tables expected in the commit notice, so a new table below songs
// has to be added here.
constexpr const char *songTables[] = {"songs",
                                      "song_tempo_changes",
                                      "song_loops",
                                      "song_loop_alternative_endings",
                                      "song_alternative_ending_tempo_changes",
                                      "song_alternative_ending_events",
                                      "song_alternative_ending_beat_patterns",
                                      "song_events",
                                      "song_bar_beat_patterns",
                                      "song_beatmap_entries"};

class SongDaoTest : public testing::OpenDatabaseTest {
protected:
    const SongDao &dao() { return database->songDao(); }
    void save(const Song &song) { runTask(dao().saveSong(song)); }
    std::optional<Song> load(const std::string &id) { return runTask(dao().getSongById(id)); }
};

TEST_F(SongDaoTest, ASongWithEveryChildListReadsBackAsSaved) {
    const Song song = fullSong("a");
    save(song);
    EXPECT_EQ(load("a"), song);
    EXPECT_EQ(load("missing"), std::nullopt);
}

TEST_F(SongDaoTest, TheCreationTimeKeepsWholeSeconds) {
    // The time lies 750 milliseconds past the second. The fraction is dropped, not rounded up.
    save(plainSong("a", DateTime(std::chrono::milliseconds(1700000000750))));
    EXPECT_EQ(load("a")->createdAt(), at(1700000000));
}

TEST_F(SongDaoTest, ReSavingReplacesEveryListInItsNewOrder) {
    const Song original = fullSong("a");
    save(original);
    auto loops = original.loops();
    // After the swap the loops stand as a-l3, a-l1, a-l2, so list order and id order differ and a
    // load sorted by id would be caught.
    std::swap(loops[0], loops[2]);
    // The first loop loses its first ending; the other ending keeps its id.
    auto endings = loops[2].alternativeEndings();
    endings.erase(endings.begin());
    // A loop is changed by copying its fields, replacing the list and building a new loop from
    // them.
    auto fields = loops[2].fields();
    fields.alternativeEndings = endings;
    loops[2] = SongLoop(fields);
    auto events = original.songEvents();
    events.pop_back();
    const Song changed = original.copyWith({.title = "Changed",
                                            .tempoChanges = std::vector<SongTempoChange>{},
                                            .loops = loops,
                                            .songEvents = events,
                                            .clearLinkedAudio = true});
    save(changed);

    EXPECT_EQ(load("a"), changed);
    // Rows under the removed ending might not show up in the loaded song, so the tables are
    // counted as well.
    EXPECT_EQ(count("song_loop_alternative_endings"), 2);
    EXPECT_EQ(count("song_alternative_ending_events"), 4);
    EXPECT_EQ(count("song_tempo_changes"), 0);
    const auto sortOrders = runTask(database->database().run([](Connection &connection) {
        std::vector<std::int64_t> orders;
        for (const auto &row : connection.query(R"(SELECT sort_order FROM song_loops ORDER BY id)"))
            orders.push_back(row.get<std::int64_t>("sort_order"));
        return orders;
    }));
    EXPECT_EQ(sortOrders, (std::vector<std::int64_t>{1, 2, 0}));  // ids a-l1, a-l2, a-l3
}

TEST_F(SongDaoTest, SongsListNewestFirstThenById) {
    // The two songs from second 100 are saved with b first, so a coming before b shows that the
    // tie is settled by id and not by insertion.
    save(plainSong("b", at(100)));
    save(plainSong("c", at(200)));
    save(plainSong("a", at(100)));
    std::vector<std::string> ids;
    for (const Song &song : runTask(dao().getAllSongs())) ids.push_back(song.id());
    EXPECT_EQ(ids, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(SongDaoTest, LinkedAudioNeedsAPathAndADisplayName) {
    save(fullSong("a"));
    struct Case {
        std::string update;
        std::optional<LinkedAudioFile> expected;
    };
    // The updates build on each other in the same row. Path and display name are both required:
    // with either one NULL there is no linked audio, whatever the other columns hold. With both
    // present, the missing rest reads as offset 0, volume 100 and playing in live mode.
    const std::vector<Case> cases{
        {"linked_audio_display_name = NULL", std::nullopt},
        {"linked_audio_file_path = NULL, linked_audio_display_name = 'x.mp3'", std::nullopt},
        {"linked_audio_file_path = '/x.mp3', linked_audio_display_name = 'x.mp3', "
         "linked_audio_offset_milliseconds = NULL, linked_audio_volume_percent = NULL, "
         "linked_audio_play_in_live_mode = NULL",
         LinkedAudioFile({.filePath = "/x.mp3",
                          .displayName = "x.mp3",
                          .offsetMillis = 0,
                          .volumePercent = 100,
                          .playInLiveMode = true})},
    };
    for (const Case &c : cases) {
        execute("UPDATE songs SET " + c.update + " WHERE id = 'a'");
        EXPECT_EQ(load("a")->linkedAudio(), c.expected) << c.update;
    }
}

TEST_F(SongDaoTest, AnEventCueNeedsItsTypeAndDefaultsItsVolume) {
    save(fullSong("a"));
    execute("UPDATE song_events SET audio_cue_type = NULL WHERE id = 'a-e1'");
    execute("UPDATE song_events SET audio_cue_volume_percent = NULL WHERE id = 'a-e2'");
    const Song song = *load("a");
    // In list order a-e2 comes first and a-e1 second, so the indexes run opposite to the ids. The
    // event without a cue type loses its cue although its other cue columns were not cleared.
    EXPECT_EQ(song.songEvents()[0].audioCue(), testing::toneCue(AudioCueType::highPulse, 100));
    EXPECT_EQ(song.songEvents()[1].audioCue(), std::nullopt);
}

TEST_F(SongDaoTest, AFailedSaveLeavesTheStoredSongWhole) {
    const Song original = fullSong("a");
    save(original);
    save(plainSong("b", at(1)));
    runTask(dao().regenerateBeatmap("a"));
    const auto beatmap = runTask(dao().getSongBeatmap("a"));

    const testing::CommitLog commits(*database);
    // The last list written reuses an id that another table row holds: the
    // upsert and every earlier list have already run when it fails.
    auto patterns = original.beatPatterns();
    patterns.push_back(patterns.front());
    // The events are emptied and the title and audio changed, so the rollback has to bring back
    // deleted rows as well as old values.
    const Song broken = original.copyWith({.title = "Broken",
                                           .songEvents = std::vector<SongEvent>{},
                                           .beatPatterns = patterns,
                                           .clearLinkedAudio = true});
    EXPECT_THROW(save(broken), zt::sqlite::SqliteError);

    EXPECT_EQ(load("a"), original);
    // The beat map belongs to the stored song and must outlive the failed save too.
    EXPECT_EQ(runTask(dao().getSongBeatmap("a")), beatmap);
    // A write that is rolled back is not a commit, so listeners hear nothing of it.
    EXPECT_TRUE(commits.notices.empty());
}

TEST_F(SongDaoTest, AChildIdStoredUnderAnotherSongFailsTheSave) {
    save(fullSong("a"));
    // Song b is new and carries the tempo change ids of a. The failed save must not leave b behind
    // without its children, nor move the rows over from a.
    const Song thief = plainSong("b", at(1)).copyWith({.tempoChanges = fullSong("a").tempoChanges()});
    EXPECT_THROW(save(thief), zt::sqlite::SqliteError);
    EXPECT_EQ(load("b"), std::nullopt);
    EXPECT_EQ(load("a"), fullSong("a"));
}

TEST_F(SongDaoTest, SavingLeavesTheStoredBeatMapAsItWas) {
    save(fullSong("a"));
    runTask(dao().regenerateBeatmap("a"));
    const auto before = runTask(dao().getSongBeatmap("a"));
    // Both changes would alter a newly built map, yet the stored one stays. Saving doesn't rebuild
    // it, so it describes the old song until regenerateBeatmap is called.
    save(fullSong("a").copyWith({.countInBars = 0, .endBar = 40}));
    EXPECT_EQ(runTask(dao().getSongBeatmap("a")), before);
}

TEST_F(SongDaoTest, DeletingASongRemovesItsRowsInEveryTableBelowIt) {
    // Two songs of the same shape give every table an even count, half of it from each song.
    for (const char *id : {"a", "b"}) {
        save(fullSong(id));
        runTask(dao().regenerateBeatmap(id));
    }
    runTask(database->setlistDao().saveSetlist(testing::sampleSetlist("set")));
    std::map<std::string, std::int64_t> before;
    for (const char *table : songTables) before[table] = count(table);

    const testing::CommitLog commits(*database);
    EXPECT_EQ(runTask(dao().deleteSong("a")), 1);
    // Exactly half must be left: more means orphaned rows, less means that rows of b went too.
    for (const char *table : songTables) EXPECT_EQ(count(table) * 2, before[table]) << table;
    EXPECT_EQ(load("b"), fullSong("b"));
    EXPECT_EQ(count("setlist_items"), 2);

    // Every table that the cascade touched is reported once; the setlist tables are not.
    ASSERT_EQ(commits.notices.size(), 1u);
    EXPECT_EQ(commits.notices.front(), zt::sqlite::TableSet(std::begin(songTables), std::end(songTables)));

    // A delete that removes nothing reports nothing.
    EXPECT_EQ(runTask(dao().deleteSong("a")), 0);
    // A late notice from the second delete must have had its chance to arrive before the count is
    // checked.
    barrier(*database);
    EXPECT_EQ(commits.notices.size(), 1u);
}

TEST_F(SongDaoTest, DeletingALoopRemovesOnlyWhatLiesBelowIt) {
    save(fullSong("a"));
    // Plain SQL bypasses the DAO, so the rows below the loop are removed by the schema's cascades
    // alone. The ending of another loop and the song's own three events stay.
    execute("DELETE FROM song_loops WHERE id = 'a-l2'");
    EXPECT_EQ(count("song_loop_alternative_endings"), 1);
    EXPECT_EQ(count("song_alternative_ending_tempo_changes"), 2);
    EXPECT_EQ(count("song_events"), 3);
}

TEST_F(SongDaoTest, ACorruptColumnFailsTheWholeLoad) {
    save(fullSong("a"));
    save(plainSong("b", at(1)));
    execute("UPDATE song_bar_beat_patterns SET accents_json = '{}' WHERE id = 'a-p1'");
    // One bad pattern in a fails the list for both songs. Loading b by its id still works at the
    // end, because that load doesn't depend on a's rows.
    EXPECT_THROW(runTask(dao().getAllSongs()), FormatError);
    // The accents are made valid again, so the unknown subdivision is what fails, and with a
    // different exception type.
    execute("UPDATE song_bar_beat_patterns SET accents_json = '[]', subdivision = 'nine' WHERE id = 'a-p1'");
    EXPECT_THROW(load("a"), InvalidArgumentError);
    EXPECT_EQ(load("b"), plainSong("b", at(1)));
}

}  // namespace
}  // namespace zentrik
