// The editor screen's session: the stored song's stream, the form and the
// active editor song.

#include "features/songs/song_editor_session.h"

#include "songs_test_support.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

class SongEditorSessionTest : public SongsFeatureTest {
protected:
    ActiveEditorSongHolder active;
    SongEditorDependencies dependencies{songs, {controller, storage, clock, saves}, active};
    SongEditorSession session;
};

TEST_F(SongEditorSessionTest, OpensTheStoredSongAndPublishesItAsTheActiveEditorSong) {
    store(plainSong("song", at(1600000000), "Plain"));
    session.setDependencies(&dependencies);
    session.setSongId("song");
    EXPECT_TRUE(session.state().isLoading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.form() != nullptr; }));
    EXPECT_FALSE(session.state().isLoading);
    EXPECT_EQ(session.form()->state().titleText, "Plain");
    EXPECT_EQ(active.value()->title(), "Plain");

    session.form()->setTitleText("Edited");
    elapse(500ms);
    EXPECT_TRUE(QTest::qWaitFor([&] { return active.value()->title() == "Edited"; }))
        << "the holder carries the latest stored version";
}

TEST_F(SongEditorSessionTest, ASongDeletedWhileOpenShowsNotFoundAndStaysDeleted) {
    store(plainSong("song", at(1600000000), "Plain"));
    session.setDependencies(&dependencies);
    session.setSongId("song");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.form() != nullptr; }));
    session.form()->setTitleText("Unsaved");
    runTask(databaseSongs.deleteSong("song"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.state().isMissing; }));
    EXPECT_EQ(session.form(), nullptr);
    settle();
    EXPECT_EQ(stored("song"), std::nullopt);
    EXPECT_EQ(active.value()->id(), "song") << "only the list clears the holder";

    session.setSongId("never-stored");
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.state().isMissing; }));
}

}  // namespace
}  // namespace zentrik::testing
