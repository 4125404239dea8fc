// The editor screen's session: the stored song's stream, the form and the
// active editor song.

#include "features/songs/song_editor_session.h"

#include "core/backup/backup_document_encoder.h"
#include "core/backup/json_backup_restorer.h"

#include "songs_test_support.h"

#include "async/unawaited.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

// Drives a session from the outside: give it the dependencies, then a song id, and wait until its
// form appears. The song is read asynchronously, so tests wait with qWaitFor instead of checking
// at once. Edits go through the form to the database, and the stored song comes back over its
// stream to the form and to the active holder. The holder and the live view context outlive each
// session a test creates, so they show what a session published even after it has closed or
// switched songs.
class SongEditorSessionTest : public SongsFeatureTest {
protected:
    ActiveEditorSongHolder active;
    LiveViewContextNotifier liveViewContext;
    // Built from the two members above, so it has to be declared after them. The session comes
    // last and is therefore destroyed first, while the dependencies it points to still exist.
    SongEditorDependencies dependencies{songs, {controller, cleanup, clock, saves}, active, liveViewContext};
    SongEditorSession session;

    // Returns void because ASSERT_TRUE needs that. A failed wait ends only this helper, not the
    // calling test.
    void open(SongEditorSession &target, const QString &songId) {
        target.setDependencies(&dependencies);
        target.setSongId(songId);
        ASSERT_TRUE(QTest::qWaitFor([&] { return target.form() != nullptr; }));
    }
    // Waits until the session's form edits the song.
    static bool formOf(const SongEditorSession &target, const std::string &songId) {
        // Checks the id as well, because after a switch a form could still be the one of the
        // previous song.
        return QTest::qWaitFor([&] { return target.form() && target.form()->song()->id() == songId; });
    }
    // The song the live view plays, or none for another context.
    std::optional<Song> liveSong() const {
        // get_if gives null when the context holds another kind of view, which becomes an empty
        // result here.
        const auto *context = std::get_if<SongViewContext>(liveViewContext.value().get());
        return context ? std::optional(context->song) : std::nullopt;
    }
};

TEST_F(SongEditorSessionTest, OpensTheStoredSongAndPublishesItAsTheActiveEditorSong) {
    store(plainSong("song", at(1600000000), "Plain"));
    session.setDependencies(&dependencies);
    session.setSongId("song");
    // Set as soon as the id is given, before the event loop has delivered the song.
    EXPECT_TRUE(session.state().isLoading);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.form() != nullptr; }));
    EXPECT_FALSE(session.state().isLoading);
    EXPECT_EQ(session.form()->state().titleText, "Plain");
    EXPECT_EQ(active.value()->title(), "Plain");

    session.form()->setTitleText("Edited");
    elapse(500ms);
    // The holder follows the stored song and not the form, so the new title arrives only after the
    // save has come back over the stream.
    EXPECT_TRUE(QTest::qWaitFor([&] { return active.value()->title() == "Edited"; }))
        << "the holder carries the latest stored version";
}

TEST_F(SongEditorSessionTest, ASongDeletedWhileOpenShowsNotFoundAndStaysDeleted) {
    store(plainSong("song", at(1600000000), "Plain"));
    session.setDependencies(&dependencies);
    session.setSongId("song");
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.form() != nullptr; }));
    // Leaves an edit pending when the song is deleted, so closing the form has something it could
    // wrongly write back.
    session.form()->setTitleText("Unsaved");
    runTask(databaseSongs.deleteSong("song"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.state().isMissing; }));
    EXPECT_EQ(session.form(), nullptr);
    // Gives a save triggered by closing the form the time to run before the database is checked.
    settle();
    EXPECT_EQ(stored("song"), std::nullopt);
    EXPECT_EQ(active.value()->id(), "song") << "only the list clears the holder";

    session.setSongId("never-stored");
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.state().isMissing; }));
}

TEST_F(SongEditorSessionTest, SwitchingSongsSavesThePendingEditAndDeletesNoFileAStoredSongNames) {
    const Song a = plainSong("a", at(1600000000), "A");
    const Song b = plainSong("b", at(1600000001), "B");
    const auto linked = [](const std::string &path) {
        return LinkedAudioFile({path, "track.wav", 0, 100, true});
    };
    const auto cueEvent = [](const std::string &path) {
        return SongEvent({"ev", 3, "Verse", customFileCue(path), 0});
    };
    struct Files {
        std::string oldTrack, newTrack, oldCue, newCue;
    };
    // Each row changes a file of song A, after which the test types a title and switches to B. The
    // rows differ in whether the change is saved before the switch, is saved by it or is not saved
    // at all.
    struct Case {
        std::string name;
        // B names A's old backing track too.
        bool shared;
        std::function<void(SongEditorSession &, const Files &)> edit;
        // What A stores in the end: its title, and the files it names.
        std::string title;
        // The expected list has the backing track before the cue file, the order in which
        // songAudioFiles returns them.
        std::function<std::vector<std::string>(const Files &)> named;
        // False in only one row: the track was replaced, the save ran before the switch and no
        // other song names the file. A save on leaving deletes nothing, so a track replaced just
        // before the switch stays on disk.
        bool oldTrackKept;
    };
    const auto replaceTrack = [&](SongEditorSession &editor, const Files &files) {
        // Queues the old track first and then links the new one. Queuing alone deletes nothing;
        // that waits for a successful auto-save.
        editor.form()->queueFileDeletion(files.oldTrack);
        editor.form()->setLinkedAudio(linked(files.newTrack));
    };
    const std::vector<Case> cases{
        {"backing track replaced just before", false, replaceTrack, "Typed",
         [](const Files &f) {
             return std::vector{f.newTrack, f.oldCue};
         },
         true},
        {"cue file replaced just before", false,
         [&](SongEditorSession &editor, const Files &files) {
             editor.form()->replaceSongEvent(cueEvent(files.newCue));
         },
         "Typed",
         [](const Files &f) {
             return std::vector{f.oldTrack, f.newCue};
         },
         true},
        {"cue file replaced and the form invalid", false,
         [&](SongEditorSession &editor, const Files &files) {
             editor.form()->replaceSongEvent(cueEvent(files.newCue));
             // The invalid end bar stops the save on leaving, so A keeps its title "A" and its old
             // cue. The old cue file must then still exist.
             editor.form()->setEndBarText("0");
         },
         "A",
         [](const Files &f) {
             return std::vector{f.oldTrack, f.oldCue};
         },
         true},
        {"backing track replaced and saved before", false,
         [&](SongEditorSession &editor, const Files &files) {
             replaceTrack(editor, files);
             // Lets the auto-save and the deletions that follow it finish while A is still open.
             elapse(500ms);
         },
         "Typed",
         [](const Files &f) {
             return std::vector{f.newTrack, f.oldCue};
         },
         false},
        {"a backing track another song still names", true,
         [&](SongEditorSession &editor, const Files &files) {
             replaceTrack(editor, files);
             // The same steps as in the row before, but B names the old track too, so the deletion
             // has to spare it.
             elapse(500ms);
         },
         "Typed",
         [](const Files &f) {
             return std::vector{f.newTrack, f.oldCue};
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each row, since an earlier one may have deleted the old track.
        const Files files{storedFile("old.wav"), storedFile("new.wav"), storedFile("old-cue.wav"),
                          storedFile("new-cue.wav")};
        store(a.copyWith(
            {.songEvents = std::vector{cueEvent(files.oldCue)}, .linkedAudio = linked(files.oldTrack)}));
        store(c.shared ? b.copyWith({.linkedAudio = linked(files.oldTrack)}) : b);
        SongEditorSession editor;
        open(editor, "a");
        c.edit(editor, files);
        editor.form()->setTitleText("Typed");
        // Shorter than the 500 ms delay, so the title is still unsaved and only the switch can
        // store it.
        clock.advance(200ms);

        editor.setSongId("b");
        ASSERT_TRUE(formOf(editor, "b"));
        // Edits and saves B after the switch, which shows that the new form works and gives late
        // work for A the time to finish.
        editor.form()->setTitleText("B edited");
        elapse(500ms);
        settle();

        const Song storedA = *stored("a");
        EXPECT_EQ(storedA.title(), c.title);
        const std::vector<std::string> named = songAudioFiles(storedA);
        EXPECT_EQ(named, c.named(files));
        // The rule behind all rows: whatever file a stored song names must exist, whichever song
        // was being edited.
        for (const Song &song : runTask(databaseSongs.getAllSongs())) {
            for (const std::string &path : songAudioFiles(song)) EXPECT_TRUE(exists(path)) << path;
        }
        EXPECT_EQ(exists(files.oldTrack), c.oldTrackKept);
        EXPECT_EQ(stored("b")->title(), "B edited");
    }
}

TEST_F(SongEditorSessionTest, ARestoredBackupReloadsTheOpenEditorOrClosesItWhenItsSongIsGone) {
    store(plainSong("kept", at(1600000000), "Before"));
    store(plainSong("gone", at(1600000001), "Gone"));
    SongEditorSession kept;
    SongEditorSession gone;
    open(kept, "kept");
    open(gone, "gone");

    // Differs from the stored song in title and end bar, so the open editor has two fields to take
    // over.
    const Song restoredSong = plainSong("kept", at(1500000000), "Restored").copyWith({.endBar = 12});
    JsonBackupRestorer restorer(*database);
    // The backup holds only "kept". Restoring replaces the library instead of adding to it, so
    // "gone" disappears under its open editor.
    runTask(restorer.restoreJson(
        encodeBackupDocument({.songs = {restoredSong}, .setlists = {}, .presets = {}}, at(1700000000))));
    // Taken after the restore, so the comparison at the end shows any later write by an editor.
    const Song afterRestore = *stored("kept");
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept.form()->state().titleText == "Restored"; }));
    EXPECT_EQ(kept.form()->state().endBarText, "12");
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.state().isMissing; }));
    EXPECT_EQ(gone.form(), nullptr);

    // Leaving writes nothing back: the editor has no edit of its own.
    kept.setSongId("");
    settle();
    EXPECT_EQ(*stored("kept"), afterRestore);
    EXPECT_EQ(stored("gone"), std::nullopt);
    // The restorer works on the database directly, so an entry here could only come from an
    // editor.
    EXPECT_TRUE(songs.writes().empty());
}

TEST_F(SongEditorSessionTest, TheLiveAccessSavesAValidEditAndOpensTheSongReadAgain) {
    // The title typed, and the title the live view gets.
    const std::vector<std::pair<QString, std::string>> cases{{"Edited", "Edited"}, {"  ", "Plain"}};
    for (const auto &[typed, played] : cases) {
        SongEditorSession editor;
        // Puts "Plain" back, because the first round has stored "Edited".
        store(plainSong("song", at(1600000000), "Plain"));
        open(editor, "song");
        editor.form()->setTitleText(typed);

        // Called without letting the delay pass, so the valid edit must be saved by this call.
        // With a blank title it saves nothing and opens the stored "Plain".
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
    // The outer optional tells whether the task has ended, the inner one is its result. Without
    // two levels, "still running" and "ended without a song" would look alike.
    std::optional<std::optional<Song>> outcome;
    // Takes the task and the result as parameters instead of capturing them. The lambda object is
    // gone after this statement while the coroutine is still suspended, so captures would dangle.
    // The outcome is held by reference and has to live until the wait below has seen it.
    zt::async::unawaited([](QCoro::Task<std::optional<Song>> task,
                            std::optional<std::optional<Song>> &result) -> QCoro::Task<void> {
        result = co_await std::move(task);
    }(closing->prepareLiveView(), outcome));
    // Destroys the session while its read is still under way, so the task has to end without
    // touching it.
    closing.reset();

    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(*outcome, std::nullopt);
    EXPECT_EQ(liveSong(), std::nullopt) << "the live view keeps its context";
}

}  // namespace
}  // namespace zentrik::testing
