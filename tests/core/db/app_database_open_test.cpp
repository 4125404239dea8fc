/*
 * Checks what opening an AppDatabase does to the file beneath it: creating tables, upgrading older
 * files, rebuilding beat maps, and coping with failed upgrades or a read-only disk. The tests
 * mostly build a temporary SQLite file from SQL scripts, open it through AppDatabase, await a DAO
 * call, close, and then inspect the file over a separate Connection. Awaiting a DAO call matters
 * because jobs queue behind the open, so a result shows that the open has finished. The expected
 * songs, setlist and presets are written out in helpers here and must equal the rows that the
 * scripts insert.
 */
#include "db_test_support.h"

#include "core/db/app_database_file.h"
#include "core/errors.h"
#include "core/timing/song_playback_beatmap.h"

#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/small_filesystem.h"

#include "sqlite/error.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <tuple>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using testing::at;
using testing::barrier;
using testing::runTask;
using zt::sqlite::Connection;

using Column =
    std::tuple<std::string, std::string, bool, std::optional<std::string>>;  // name, type, NOT NULL, default

// Every table's columns, sorted by name, as SQLite describes them.
std::map<std::string, std::vector<Column>> columnsOf(Connection &connection) {
    std::map<std::string, std::vector<Column>> tables;
    for (const auto &table : connection.query("SELECT name FROM sqlite_master WHERE type = 'table'")) {
        const auto name = table.get<std::string>("name");
        auto &columns = tables[name];
        for (const auto &row : connection.query("SELECT * FROM pragma_table_info(?)", {name}))
            columns.emplace_back(row.get<std::string>("name"), row.get<std::string>("type"),
                                 row.get<bool>("notnull"), row.get<std::optional<std::string>>("dflt_value"));
        // Sorting drops the physical column order. A column added by ALTER TABLE lands at the end
        // of its table, so an upgraded file could differ in order from a new one and still hold
        // the same columns.
        std::sort(columns.begin(), columns.end());
    }
    return tables;
}

// The schema objects (of one type, when given) in creation order: type, name and SQL text.
std::vector<std::string> schemaOf(Connection &connection, const std::string &type = "%") {
    std::vector<std::string> objects;
    // The default pattern "%" matches any type, so a call without one also lists indexes. Indexes
    // that SQLite makes itself for primary keys have a NULL sql column, hence the optional read
    // and the empty text in its place.
    for (const auto &row : connection.query(
             "SELECT type, name, sql FROM sqlite_master WHERE type LIKE ? ORDER BY rowid", {type}))
        objects.push_back(row.get<std::string>("type") + " " + row.get<std::string>("name") + ": " +
                          row.get<std::optional<std::string>>("sql").value_or(""));
    return objects;
}

// The song "s1" as the fixture scripts store it. Without an ending, loop s1-l1 gets an empty list,
// which is what the version 1 file is expected to give; the later files hold the ending s1-l1-a1.
// A change to a value here needs the same change in the scripts.
Song firstSong(bool withEnding) {
    std::vector<SongLoopAlternativeEnding> endings;
    if (withEnding) {
        // Bar numbers inside an ending count from the ending's own start, not the song's: with
        // lengthBars 2, the tempo change at barIndex 2 falls on its last bar.
        endings.push_back(SongLoopAlternativeEnding(
            {.id = "s1-l1-a1",
             .repeatPass = 1,
             .lengthBars = 2,
             .tempoChanges = {SongTempoChange(
                 {.id = "s1-l1-a1-t1", .barIndex = 2, .bpm = 110, .beatsPerBar = 4, .beatUnit = 4})},
             .songEvents = {SongEvent({.id = "s1-l1-a1-e1",
                                       .barIndex = 1,
                                       .label = "First time",
                                       .audioCue = testing::toneCue(AudioCueType::lowPulse, 50),
                                       .audioCueBarsBefore = 0})},
             .beatPatterns = {SongBarBeatPattern({.id = "s1-l1-a1-p1",
                                                  .barIndex = 1,
                                                  .accents = {AccentLevel::low},
                                                  .subdivision = Subdivision::one})}}));
    }
    // The parts interlock over 16 bars: the loop covers bars 5 to 8, and the change to 140 bpm in
    // 3/4 comes at bar 9, straight after it. The two events carry a voice cue and a custom file
    // cue, so both kinds of cue columns are read back.
    return Song(
        {.id = "s1",
         .title = "First Song",
         .createdAt = at(1700000000),
         .startBpm = 120,
         .beatsPerBar = 4,
         .beatUnit = 4,
         .countInBars = 1,
         .endBar = 16,
         .tempoChanges = {SongTempoChange(
             {.id = "s1-t1", .barIndex = 9, .bpm = 140, .beatsPerBar = 3, .beatUnit = 4})},
         .loops = {SongLoop(
             {.id = "s1-l1", .startBar = 5, .endBar = 8, .repeatCount = 1, .alternativeEndings = endings})},
         .songEvents = {SongEvent(
                            {.id = "s1-e1",
                             .barIndex = 1,
                             .label = "Intro",
                             .audioCue = AudioCue(
                                 {.type = AudioCueType::voice, .voiceText = "Intro", .volumePercent = 85}),
                             .audioCueBarsBefore = 1}),
                        SongEvent({.id = "s1-e2",
                                   .barIndex = 9,
                                   .label = "Bridge",
                                   .audioCue = AudioCue({.type = AudioCueType::customFile,
                                                         .customFilePath = "/cues/bridge.wav",
                                                         .customFileDisplayName = "bridge.wav",
                                                         .volumePercent = 100}),
                                   .audioCueBarsBefore = 0})},
         .beatPatterns = {SongBarBeatPattern({.id = "s1-p1",
                                              .barIndex = 1,
                                              .accents = {AccentLevel::high, AccentLevel::low},
                                              .subdivision = Subdivision::two})},
         .linkedAudio = LinkedAudioFile({.filePath = "/music/first.mp3",
                                         .displayName = "first.mp3",
                                         .offsetMillis = 250,
                                         .volumePercent = 90,
                                         .playInLiveMode = true})});
}

// The one setlist expected from all the old files, whatever their version. Its item points at song
// "s1" by id and also carries a copy of the title, and its two steps cover one without an audio
// cue and one with a tone.
Setlist gig() {
    return Setlist(
        {.id = "set1",
         .title = "Gig",
         .createdAt = at(1700000200),
         .items = {SetlistItem(
             {.id = "set1-i1",
              .songId = "s1",
              .songTitle = "First Song",
              .playbackEnabled = true,
              .playAttachedAudio = false,
              .transitionSteps = {
                  SetlistTransitionStep(
                      {.id = "set1-i1-s1", .type = SetlistTransitionStepType::countInBars, .value = 2}),
                  SetlistTransitionStep(
                      {.id = "set1-i1-s2",
                       .type = SetlistTransitionStepType::audio,
                       .value = 0,
                       .audioCue = testing::toneCue(AudioCueType::intervalSignal, 60)})}})}});
}

// Sound set and volume are parameters because the expected preset differs by file: tock at 100 for
// version 1, blip at 70 for the others. The remaining values are the same in all of them.
MetronomePreset warmUp(ClickSoundSet soundSet, std::int64_t volume) {
    return MetronomePreset(
        {.id = "p1",
         .name = "Warm-up",
         .bpm = 80,
         .beatsPerBar = 3,
         .beatUnit = 4,
         .subdivision = Subdivision::two,
         .accentPattern = {AccentLevel::high, AccentLevel::normal, AccentLevel::normal},
         .clickSoundSet = soundSet,
         .masterVolumePercent = volume,
         .intervalSettings = IntervalSettings({.interval = 30s, .bpmStepEnabled = true, .bpmStep = 4})});
}

// The leading :: is needed: inside namespace zentrik, plain "testing" finds the project's own
// zentrik::testing helpers, not GoogleTest.
class AppDatabaseOpenTest : public ::testing::Test {
protected:
    // The columns and schema of a file that this version created.
    void SetUp() override {
        // The reference file vanishes with this object at the end of SetUp; the tests compare
        // against the column map held in memory.
        testing::TemporaryDatabaseFile reference;
        reference.buildFrom({"version_4_schema.sql"});
        auto connection = reference.connect();
        currentColumns = columnsOf(*connection);
    }

    // Reads the version over a connection of its own, which closes again before the function
    // returns, so no handle is left on the file.
    std::int64_t versionOf(const testing::TemporaryDatabaseFile &file) {
        return file.connect()->userVersion();
    }

    // Filled anew before each test from the version 4 schema script, and the yardstick for files
    // that reached that version by upgrade.
    std::map<std::string, std::vector<Column>> currentColumns;
};

// Compares the full SQL text of the tables, which is stricter than the column comparison for
// upgraded files: here creation order and wording must match the schema script too.
TEST_F(AppDatabaseOpenTest, ANewFileGetsExactlyTheCurrentTables) {
    testing::TemporaryDatabaseFile reference;
    reference.buildFrom({"version_4_schema.sql"});
    const auto expected = schemaOf(*reference.connect(), "table");

    for (bool empty : {false, true}) {
        testing::TemporaryDatabaseFile file;
        if (empty) file.buildFrom({});  // a zero-length file is a new database too
        auto database = file.open();
        // Awaiting a query makes sure the tables have been created before the file is closed and
        // inspected.
        EXPECT_TRUE(runTask(database->songDao().getAllSongs()).empty());
        database->close();

        auto connection = file.connect();
        EXPECT_EQ(connection->userVersion(), 4);
        EXPECT_EQ(schemaOf(*connection, "table"), expected);
        // 14 tables, 11 foreign-key indexes and 14 primary-key indexes make 39 objects. Adding a
        // table or an index to the schema means adjusting this sum.
        EXPECT_EQ(schemaOf(*connection).size(),
                  14u + 11u + 14u);  // tables, foreign-key indexes, primary keys
    }
}

// One row of the upgrade test: the scripts run in the listed order on one file, and the last two
// fields tell where its expected content depends on the version.
struct OldFile {
    std::string name;
    std::vector<std::string> scripts;
    bool hasEndings;
    MetronomePreset preset;
};

// Runs the same checks on files from both sides of the current version. The file that
// version_7.sql has touched must come out with user version 4 as well, so a higher number in the
// file is expected to open and be set back.
TEST_F(AppDatabaseOpenTest, OlderFilesOpenAtTheCurrentVersionWithRebuiltBeatMaps) {
    const std::vector<OldFile> files{
        {"version 1", {"version_1.sql"}, false, warmUp(ClickSoundSet::tock, 100)},
        {"version 3", {"version_1.sql", "version_3.sql"}, true, warmUp(ClickSoundSet::blip, 70)},
        {"version 4", {"version_4_schema.sql", "version_4_data.sql"}, true, warmUp(ClickSoundSet::blip, 70)},
        {"version 7",
         {"version_4_schema.sql", "version_4_data.sql", "version_7.sql"},
         true,
         warmUp(ClickSoundSet::blip, 70)},
    };
    for (const OldFile &old : files) {
        SCOPED_TRACE(old.name);
        testing::TemporaryDatabaseFile file;
        file.buildFrom(old.scripts);
        auto database = file.open();

        const Song first = firstSong(old.hasEndings);
        const Song second = testing::plainSong("s2", at(1700000100), "Second Song");
        // The newer song comes first: s2 was created at 1700000100, 100 seconds after s1, so the
        // expected order is by descending creation time.
        EXPECT_EQ(runTask(database->songDao().getAllSongs()), (std::vector<Song>{second, first}));
        const SongPlaybackBeatmapBuilder builder;
        // The stored beat map is compared with one built afresh from the expected song, so a stale
        // map left over from the old file would fail here.
        EXPECT_EQ(runTask(database->songDao().getSongBeatmap("s1")), builder.build(first));
        EXPECT_EQ(runTask(database->songDao().getSongBeatmap("s2")), builder.build(second));
        EXPECT_EQ(runTask(database->setlistDao().getAllSetlists()), std::vector<Setlist>{gig()});
        EXPECT_EQ(runTask(database->presetDao().getAllPresets()), std::vector<MetronomePreset>{old.preset});

        // Foreign keys are on: deleting a song takes its beat map along.
        EXPECT_EQ(runTask(database->songDao().deleteSong("s2")), 1);
        // A missing beat map is reported by a StateError and not by an empty result, which is how
        // the cascade becomes visible.
        EXPECT_THROW(runTask(database->songDao().getSongBeatmap("s2")), StateError);
        database->close();

        EXPECT_EQ(versionOf(file), 4);
        auto connection = file.connect();
        // Columns are compared without their order, and the SQL text is left out, since a table
        // altered step by step keeps different text from one created whole.
        EXPECT_EQ(columnsOf(*connection), currentColumns);
    }
}

TEST_F(AppDatabaseOpenTest, AFailingUpgradeLeavesTheFileAsItWasAndTheNextStartRetries) {
    testing::TemporaryDatabaseFile file;
    file.buildFrom({"version_1.sql"});
    // An index on a bookmark column makes its drop, the last upgrade statement, fail.
    file.connect()->execute(
        "CREATE INDEX steps_bookmark ON setlist_transition_steps (audio_cue_custom_file_bookmark_base64)");
    // Taken after the index was added, so the later comparison expects steps_bookmark to be there
    // still.
    const auto before = schemaOf(*file.connect());

    auto database = file.open();
    // The open runs as a queued job, so file.open() itself does not report the failure; it
    // surfaces in the first DAO call. SQLite names the index that blocks the column drop, which
    // ties the error to the intended cause.
    const std::string failure = testing::failureOf(database->songDao().getAllSongs());
    EXPECT_NE(failure.find("steps_bookmark"), std::string::npos) << failure;
    // The failed open is kept for every later job.
    EXPECT_EQ(testing::failureOf(database->songDao().getAllSongs()), failure);
    database->close();

    // Both version and schema must be the old ones. The failing statement comes last, so this
    // holds only if the statements that had succeeded before it are rolled back too.
    EXPECT_EQ(versionOf(file), 1);
    EXPECT_EQ(schemaOf(*file.connect()), before);

    // With the obstacle gone, a fresh AppDatabase is needed for the retry, because the first one
    // keeps its failed open.
    file.connect()->execute("DROP INDEX steps_bookmark");
    auto retried = file.open();
    EXPECT_EQ(runTask(retried->songDao().getAllSongs()).size(), 2u);
    retried->close();
    EXPECT_EQ(versionOf(file), 4);
}

TEST_F(AppDatabaseOpenTest, ASongThatCannotBeRebuiltIsLoggedAndKeepsItsOldBeatMap) {
    testing::TemporaryDatabaseFile file;
    file.buildFrom({"version_4_schema.sql", "version_4_data.sql", "broken_songs.sql"});
    // The capture has to exist before the open, as the messages are logged while the beat maps are
    // rebuilt.
    const testing::LogCapture log;
    auto database = file.open();

    const SongPlaybackBeatmapBuilder builder;
    // One broken song must not stop the others: s1 still gets a correct map. Awaiting it also
    // ensures that the open is over before the log is read.
    EXPECT_EQ(runTask(database->songDao().getSongBeatmap("s1")), builder.build(firstSong(true)));
    std::vector<std::string> severe;
    for (const auto &record : log.records()) {
        if (record.loggerName == "AppDatabase" && record.level == zt::log::levels::Severe)
            severe.push_back(record.message);
    }
    const std::vector<std::string> broken{"bad-enum", "bad-json", "bad-storage", "too-long"};
    // An ASSERT, since the loop below indexes severe by the positions of broken. The pairing also
    // expects the songs to be logged in alphabetical order of their ids.
    ASSERT_EQ(severe.size(), broken.size());
    for (std::size_t i = 0; i < broken.size(); ++i) {
        EXPECT_NE(severe[i].find(broken[i]), std::string::npos) << severe[i];
        // The id is captured by value because the job runs on the database's queue. The old label
        // "stale" shows that the former entries survived the failed rebuild.
        const auto kept = runTask(database->database().run([id = broken[i]](Connection &connection) {
            return connection.queryOne("SELECT bar_label FROM song_beatmap_entries WHERE song_id = ?", {id})
                ->get<std::string>("bar_label");
        }));
        EXPECT_EQ(kept, "stale");
    }
}

TEST_F(AppDatabaseOpenTest, ALibraryOnAReadOnlyDiskIsReadWithItsBeatMapsAndRefusesWrites) {
    testing::SmallFilesystem disk;
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small filesystem is not permitted here";
    const std::string path = disk.filePath("zentrik.sqlite").toStdString();
    const Song song = testing::plainSong("s1", at(1700000000));
    {
        // The inner scope destroys this database before the remount. saveSong stores no beat map,
        // so regenerateBeatmap has to write one while the disk still accepts writes.
        AppDatabase database(path);
        runTask(database.songDao().saveSong(song));
        runTask(database.songDao().regenerateBeatmap("s1"));
    }
    ASSERT_TRUE(disk.remount(true));
    AppDatabase database(path);
    EXPECT_EQ(runTask(database.songDao().getAllSongs()), std::vector<Song>{song});
    EXPECT_EQ(runTask(database.songDao().getSongBeatmap("s1")), SongPlaybackBeatmapBuilder().build(song));
    // A try block instead of EXPECT_THROW, because the text is checked as well: it must say that
    // the file is open for reading only and give its path. Any other exception type escapes and
    // fails the test.
    try {
        runTask(database.songDao().deleteSong("s1"));
        ADD_FAILURE() << "deleted";
    } catch (const zt::sqlite::SqliteError &error) {
        EXPECT_NE(std::string(error.what()).find("open for reading only"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    // The file is closed before the disk is made writable again.
    database.close();
    ASSERT_TRUE(disk.remount(false));
}

TEST_F(AppDatabaseOpenTest, StatementsIssuedBeforeTheOpenWaitForItAndRunInOrder) {
    testing::TemporaryDatabaseFile file;
    file.buildFrom({"version_4_schema.sql", "version_4_data.sql"});
    auto database = file.open();
    const SongDao &songs = database->songDao();
    const Song renamed = testing::plainSong("s2", at(1700000100), "Renamed");

    // Tasks start at once: all five are queued before the open has run.
    auto beatmap = songs.getSongBeatmap("s1");
    // Order decides the results: the beat map of s1 is asked for before s1 is deleted, and s2 is
    // read after it is renamed. Run in another order, the map could be missing or the old title
    // come back.
    auto save = songs.saveSong(renamed);
    auto reread = songs.getSongById("s2");
    auto removal = songs.deleteSong("s1");
    auto remaining = songs.getAllSongs();

    EXPECT_EQ(runTask(std::move(beatmap)), SongPlaybackBeatmapBuilder().build(firstSong(true)));
    runTask(std::move(save));
    EXPECT_EQ(runTask(std::move(reread)), renamed);
    EXPECT_EQ(runTask(std::move(removal)), 1);
    // After the rename and the removal of s1, the renamed s2 is the one song left.
    EXPECT_EQ(runTask(std::move(remaining)), std::vector<Song>{renamed});
}

TEST_F(AppDatabaseOpenTest, SongsRestoredWithoutBeatMapsGetThemAtTheNextStart) {
    testing::TemporaryDatabaseFile file;
    auto database = file.open();
    // The static saveSong works directly on the transaction's connection and writes the songs
    // without beat maps, which is the state a restore leaves behind. The StateError below confirms
    // it before the restart.
    runTask(database->transaction([](Connection &connection) {
        SongDao::saveSong(connection, testing::fullSong("a"));
        SongDao::saveSong(connection, testing::fullSong("b"));
    }));
    EXPECT_THROW(runTask(database->songDao().getSongBeatmap("a")), StateError);
    database->close();

    auto reopened = file.open();
    EXPECT_EQ(runTask(reopened->songDao().getSongBeatmap("a")),
              SongPlaybackBeatmapBuilder().build(testing::fullSong("a")));
}

TEST_F(AppDatabaseOpenTest, TheApplicationsFileLiesInItsDataFolder) {
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // On Linux, QStandardPaths takes the data folder from XDG_DATA_HOME, so it must be set before
    // the path is asked for; otherwise the test would use the real user's data folder.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString path = appDatabasePath();
    EXPECT_EQ(path, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/zentrik.sqlite");
    EXPECT_TRUE(path.startsWith(home.path()));

    auto database = createAppDatabase();
    // The file appears once the queued open has run, so the test waits for it before closing and
    // looking for the file.
    barrier(*database);
    database->close();
    EXPECT_TRUE(QFileInfo::exists(path));
    qputenv("XDG_DATA_HOME", previous);
}

}  // namespace
}  // namespace zentrik
