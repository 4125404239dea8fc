// The lifecycle channel's handler, called through the real messenger as the
// host calls it.

#include "app/lifecycle_handler.h"
#include "core/errors.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "core/repositories/database_song_repository.h"
#include "db_test_support.h"
#include "features/songs/song_editor_form.h"
#include "features/songs/songs_providers.h"
#include "support/fake_audio_engine.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/root_overrides.h"

#include "async/unawaited.h"
#include "channel/method_channel.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

using zt::channel::InvokeResult;
using zt::channel::Value;

class LifecycleHandlerTest : public ::testing::Test {
protected:
    // Sends one call and pumps the event loop until its reply has come. The reply callback writes
    // to the local answer, so the method must not return earlier, and a handler that never replied
    // would hang the test here.
    InvokeResult call(const std::string &method) {
        std::optional<InvokeResult> answer;
        zt::channel::MethodChannel(messenger, lifecycleChannelName)
            .invokeMethod(method, Value(), [&](const InvokeResult &result) { answer = result; });
        while (!answer) QCoreApplication::processEvents();
        return *answer;
    }
    std::vector<std::string> logLines() const { return logs.lines(); }

    LogCapture logs;
    FakeAudioEngine engine;
    // Declared after the engine and the logs, so the container is destroyed before the fake it
    // points to.
    zt::providers::Container container{
        rootOverrides(AppVariant::desktop, {audioEngineProvider.overrideWithInstance(engine)})};
    zt::channel::BinaryMessenger messenger;
};

// What one shutdown writes at INFO and above: two lines, whether or not the engine's dispose
// succeeds.
const std::vector<std::string> shutdownLines{
    "INFO [DesktopMain] Received shutdown signal — disposing resources.",
    "INFO [DesktopMain] Shutdown complete.",
};

TEST_F(LifecycleHandlerTest, ShutdownDisposesTheEngineLogsTwiceAndAnswersNull) {
    installLifecycleHandler(messenger, container);
    // Initialized first, so that isInitialized() turning false below is the work of the shutdown.
    runTask(engine.initialize());
    EXPECT_EQ(call("shutdown"), InvokeResult(Value()));
    EXPECT_FALSE(engine.isInitialized());
    EXPECT_EQ(logLines(), shutdownLines);

    // Again: the engine is already down, the answer the same.
    EXPECT_EQ(call("shutdown"), InvokeResult(Value()));
    // Two lines for each of the two shutdowns. The second one is not skipped: it disposes the
    // engine again, so dispose has to tolerate a repeated call.
    EXPECT_EQ(logLines().size(), 4u);
    EXPECT_EQ(engine.operations(), (std::vector<std::string>{"initialize", "dispose", "dispose"}));
}

TEST_F(LifecycleHandlerTest, AFailingDisposeStillAnswersNull) {
    installLifecycleHandler(messenger, container);
    engine.gate("dispose").failWith(StateError("device gone"));
    EXPECT_EQ(call("shutdown"), InvokeResult(Value()));
    // The failure is logged at FINE, which the INFO threshold discards.
    EXPECT_EQ(logLines(), shutdownLines);
}

TEST_F(LifecycleHandlerTest, OtherMethodsAnswerNullAndDoNothing) {
    installLifecycleHandler(messenger, container);
    // The empty log and the untouched engine show that an unknown method is answered without being
    // treated as an error.
    EXPECT_EQ(call("pause"), InvokeResult(Value()));
    EXPECT_TRUE(logLines().empty());
    EXPECT_TRUE(engine.calls().empty());
}

TEST_F(LifecycleHandlerTest, ASaveQueuedRightBeforeShutdownIsInTheFileAfterIt) {
    TemporaryDatabaseFile file;
    // This container stands in for the fixture's, since the test needs a database on a real file;
    // both share the fake engine.
    zt::providers::Container withDatabase{
        rootOverrides(AppVariant::desktop, {audioEngineProvider.overrideWithInstance(engine),
                                            appDatabaseProvider.overrideWith([&file](zt::providers::Ref &) {
                                                return std::shared_ptr<AppDatabase>(file.open());
                                            })})};
    installLifecycleHandler(messenger, withDatabase);
    // The reference is taken before the shutdown and used after it: closing the database leaves
    // the repository callable, and its calls then fail.
    SongRepository &songs = withDatabase.read(songRepositoryProvider);
    // Queued, not awaited: the quit comes right behind it.
    zt::async::unawaited(songs.saveSong(fullSong("6a0c3e1b-2f4d-4b8a-9c7e-1d2f3a4b5c6d")));
    EXPECT_EQ(call("shutdown"), InvokeResult(Value()));
    // Closed: nothing reaches the file after the answer.
    EXPECT_EQ(failureOf(songs.getAllSongs()), "The database is closed");

    // A second opening of the same file reads what was really written, not what the first
    // repository may still hold in memory.
    auto reopened = file.open();
    DatabaseSongRepository again(reopened->songDao());
    EXPECT_TRUE(runTask(again.getSongById("6a0c3e1b-2f4d-4b8a-9c7e-1d2f3a4b5c6d")).has_value());
}

TEST_F(LifecycleHandlerTest, AnEditorEditWithinTheAutoSavePauseIsSavedBeforeTheDatabaseCloses) {
    TemporaryDatabaseFile file;
    FakeClock clock;
    // With the fake clock as timer factory, the auto-save can fire only when the test advances the
    // time.
    zt::providers::Container withDatabase{rootOverrides(
        AppVariant::desktop,
        {audioEngineProvider.overrideWithInstance(engine), timerFactoryProvider.overrideWithInstance(clock),
         appDatabaseProvider.overrideWith(
             [&file](zt::providers::Ref &) { return std::shared_ptr<AppDatabase>(file.open()); })})};
    installLifecycleHandler(messenger, withDatabase);
    const Song song = plainSong("6a0c3e1b-2f4d-4b8a-9c7e-1d2f3a4b5c6e", at(1700000000), "Before");
    runTask(withDatabase.read(songRepositoryProvider).saveSong(song));
    // Built from the container's own form services, which is how the shutdown can find the open
    // form and save its text.
    SongEditorForm form(withDatabase.read(songEditorDependenciesProvider).formServices);
    form.setSong(song);
    form.setTitleText("Typed just before quitting");
    clock.advance(std::chrono::milliseconds(100));  // the auto-save has not fired

    // The clock stands still from here, so the new title can reach the file only through the
    // shutdown, which has to save the form before it closes the database.
    EXPECT_EQ(call("shutdown"), InvokeResult(Value()));
    auto reopened = file.open();
    DatabaseSongRepository again(reopened->songDao());
    EXPECT_EQ(runTask(again.loadSong(song.id())).title(), "Typed just before quitting");
}

}  // namespace
}  // namespace zentrik::testing
