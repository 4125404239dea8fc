// The editor screen's session: the stored song's stream, the form and the
// active editor song.

#include "features/songs/song_editor_session.h"

#include "songs_test_support.h"

#include "async/unawaited.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

class SongEditorSessionTest : public SongsFeatureTest {
protected:
    ActiveEditorSongHolder active;
    LiveViewContextNotifier liveViewContext;
    SongEditorDependencies dependencies{songs, {controller, storage, clock, saves}, active, liveViewContext};
    SongEditorSession session;

    void open(SongEditorSession &target, const QString &songId) {
        target.setDependencies(&dependencies);
        target.setSongId(songId);
        ASSERT_TRUE(QTest::qWaitFor([&] { return target.form() != nullptr; }));
    }
    // The song the live view plays, or none for another context.
    std::optional<Song> liveSong() const {
        const auto *context = std::get_if<SongViewContext>(liveViewContext.value().get());
        return context ? std::optional(context->song) : std::nullopt;
    }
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

TEST_F(SongEditorSessionTest, TheLiveAccessSavesAValidEditAndOpensTheSongReadAgain) {
    // The title typed, and the title the live view gets.
    const std::vector<std::pair<QString, std::string>> cases{{"Edited", "Edited"}, {"  ", "Plain"}};
    for (const auto &[typed, played] : cases) {
        SongEditorSession editor;
        store(plainSong("song", at(1600000000), "Plain"));
        open(editor, "song");
        editor.form()->setTitleText(typed);

        const std::optional<Song> song = runTask(editor.prepareLiveView());

        ASSERT_TRUE(song.has_value()) << typed.toStdString();
        EXPECT_EQ(song->title(), played);
        EXPECT_EQ(stored("song")->title(), played) << "an invalid form writes nothing";
        ASSERT_TRUE(liveSong().has_value());
        EXPECT_EQ(liveSong()->title(), played);
    }
}

TEST_F(SongEditorSessionTest, ASongReadAfterTheEditorHasGoneOpensNothing) {
    store(plainSong("song", at(1600000000), "Plain"));
    auto closing = std::make_unique<SongEditorSession>();
    open(*closing, "song");
    std::optional<std::optional<Song>> outcome;
    zt::async::unawaited([](QCoro::Task<std::optional<Song>> task,
                            std::optional<std::optional<Song>> &result) -> QCoro::Task<void> {
        result = co_await std::move(task);
    }(closing->prepareLiveView(), outcome));
    closing.reset();

    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, std::nullopt);
    EXPECT_EQ(liveSong(), std::nullopt) << "the live view keeps its context";
}

}  // namespace
}  // namespace zentrik::testing
