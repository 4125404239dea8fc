// The songs list's controller against the real song repository over a
// database file and the real file storage in a temporary folder.

#include "features/songs/songs_screen_controller.h"

#include "songs_test_support.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

// Fixture that puts the list controller on top of the stored-song setup and makes its results
// predictable: a created song gets the id "created" and the time 1800000000. The controller reads
// and writes through the counting repository songs, while store() and stored() go straight to
// databaseSongs, so tests can prepare and inspect data without passing through the code under
// test.
class SongsScreenControllerTest : public SongsFeatureTest {
protected:
    // Reduces each row of the list's state to its title and subtitle, in list order, so that one
    // comparison checks both order and text.
    std::vector<std::pair<QString, QString>> rows() const {
        std::vector<std::pair<QString, QString>> result;
        for (const QVariant &row : list.state().rows)
            result.emplace_back(row.value<SongListRow>().title, row.value<SongListRow>().subtitle);
        return result;
    }

    // Declared before list because members are constructed in declaration order and list is
    // initialised with it.
    ActiveEditorSongHolder active;
    SongsScreenController list{{.songs = songs,
                                .cleanup = cleanup,
                                .activeEditorSong = active,
                                .newId = [] { return std::string("created"); },
                                .now = [] { return at(1800000000); }}};
};

TEST_F(SongsScreenControllerTest, ShowsTheStoredSongsNewestFirstAndFollowsChanges) {
    barrier(*database);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.state().isEmpty());

    // The older song is stored first, so plain insertion order would give the opposite of the
    // expected rows; only sorting by createdAt puts 1700000000 above 1600000000.
    store(plainSong("old", at(1600000000), "Old"));
    store(fullSong("new", at(1700000000)));
    // The list follows the database asynchronously, so the test lets events run until both rows
    // have arrived instead of reading the state at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.state().rows.size() == 2; }));
    EXPECT_EQ(rows(), (std::vector<std::pair<QString, QString>>{{"Full new", "120 BPM · 4/4"},
                                                                {"Old", "100 BPM · 4/4"}}));
    EXPECT_FALSE(list.state().isEmpty());
}

TEST_F(SongsScreenControllerTest, CreatesASongWithTheDefaultsAndItsBeatMap) {
    runTask(list.createSong("New tune"));
    const auto song = stored("created");
    ASSERT_TRUE(song);
    EXPECT_EQ(*song, Song({.id = "created",
                           .title = "New tune",
                           .createdAt = at(1800000000),
                           .startBpm = 120,
                           .beatsPerBar = 4,
                           .beatUnit = 4,
                           .countInBars = 2,
                           .endBar = 32,
                           .tempoChanges = {},
                           .loops = {},
                           .songEvents = {},
                           .beatPatterns = {}}));
    // The song row alone is not enough: its beat map must be loadable as soon as createSong has
    // finished.
    EXPECT_NO_THROW(runTask(databaseSongs.loadSongBeatmap("created")));
    // Surrounding blanks are dropped, and input of blanks alone becomes an empty name.
    EXPECT_EQ(list.nameFromInput("  Spaced  "), "Spaced");
    EXPECT_EQ(list.nameFromInput("   "), "");
}

TEST_F(SongsScreenControllerTest, RenamesTheStoredVersionTrimmedWithoutRebuilding) {
    store(plainSong("song", at(1600000000), "Before"));
    auto form = openEditor(*stored("song"));
    // The edit is still unsaved here; advancing the fake clock by 500 ms starts the editor's save
    // and waits for it, so the stored end bar is 12 before the rename begins.
    form->setEndBarText("12");
    elapse(std::chrono::milliseconds(500));
    // Taken after the editor's save, so that a rebuild caused by that save is not blamed on the
    // rename.
    const std::size_t rebuilds = songs.rebuildCount();

    runTask(list.renameSong("song", "  After  "));
    EXPECT_EQ(stored("song")->title(), "After");
    EXPECT_EQ(stored("song")->endBar(), 12) << "the editor's save is kept";
    EXPECT_EQ(songs.rebuildCount(), rebuilds);

    // No song has this id, so the rename must finish without storing anything.
    runTask(list.renameSong("gone", "Nothing"));
    EXPECT_EQ(stored("gone"), std::nullopt) << "a deleted song is not brought back";
}

TEST_F(SongsScreenControllerTest, DeletingASongDeletesItsFilesInsideStorageThatNoOtherSongNames) {
    const std::string linked = storedFile("linked.mp3");
    const std::string shared = storedFile("shared.wav");
    const std::string cue = storedFile("cue.wav");
    const std::string endingCue = storedFile("ending.wav");
    // This file lies in the music folder, not in the application's storage, so deleting a song
    // that names it must leave it on disk.
    const std::string outside = writeFile(folders.music() + "/mine.wav", "audio").toStdString();
    const Song base = fullSong("song");
    // Nests a cue file at the deepest place a song can name one here: an event inside an
    // alternative ending inside a loop. Each level is copied out as fields, changed and built
    // again. Indexing with [0] relies on fullSong having a loop with an ending.
    SongLoop loop = base.loops()[0];
    SongLoopAlternativeEnding ending = loop.alternativeEndings()[0];
    auto endingFields = ending.fields();
    endingFields.songEvents = {SongEvent({"ee", 1, "Ending", customFileCue(endingCue), 0})};
    auto loopFields = loop.fields();
    loopFields.alternativeEndings = {SongLoopAlternativeEnding(endingFields)};
    store(base.copyWith({.loops = std::vector{SongLoop(loopFields)},
                         .songEvents = std::vector{SongEvent({"e1", 2, "A", customFileCue(cue), 0}),
                                                   SongEvent({"e2", 3, "B", customFileCue(outside), 0}),
                                                   SongEvent({"e3", 4, "C", customFileCue(shared), 0})},
                         .linkedAudio = LinkedAudioFile({linked, "linked.mp3", 0, 100, true})}));
    // The other song names the shared file as linked audio while the first names it as a cue, so
    // the check for remaining users has to cover both kinds of reference.
    store(plainSong("other", at(1600000000))
              .copyWith({.linkedAudio = LinkedAudioFile({shared, "shared.wav", 0, 100, true})}));

    active.set(*stored("other"));
    runTask(list.deleteConfirmed("song"));
    EXPECT_EQ(stored("song"), std::nullopt);
    // The files may disappear after the delete task has finished, hence the wait. The checks for
    // files that must survive come after it, when the cleanup has already done its deletions.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !exists(linked) && !exists(cue) && !exists(endingCue); }));
    EXPECT_TRUE(exists(outside));
    EXPECT_TRUE(exists(shared)) << "another song still names it";
    EXPECT_EQ(active.value()->id(), "other") << "another song stays open";

    // This song is the active one, so deleting it must also empty the holder. It was the last to
    // name the shared file, which may now go too.
    runTask(list.deleteConfirmed("other"));
    EXPECT_EQ(active.value(), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !exists(shared); })) << "named by none now";
    // Deleting an id that is not in the database is accepted without an exception.
    EXPECT_NO_THROW(runTask(list.deleteConfirmed("never-stored")));
    EXPECT_EQ(list.deleteQuestion("Intro"), "Delete \"Intro\"? This cannot be undone.");
}

}  // namespace
}  // namespace zentrik::testing
