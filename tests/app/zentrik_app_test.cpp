/*
 * Drives the app root through start-up, an audio interruption and the update check, with a fake
 * engine, session and clock. start() runs the audio set-up and ends in either the running state or
 * the failure state; firstFrameDrawn() begins the update check and frameRevealed() allows its
 * dialog to appear. After a good start the dialog opens once an update is found, half a second has
 * passed and the frame is revealed, whichever comes last. Tests steer the engine through its gates
 * and time through the clock, so they need no real waiting.
 */
#include "app/zentrik_app.h"
#include "core/errors.h"
#include "support/fake_audio_engine.h"
#include "support/fake_audio_session.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"

#include "support/recording_url_opener.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <memory>

namespace zentrik {
namespace {

using namespace zentrik::testing;
using namespace std::chrono_literals;

const UpdateInfo update{"9.0.0", "notes", "https://example.org/z.dmg"};

// The callbacks capture the fixture, so a root must not outlive it, and the counters add up over
// all roots made in one test.
struct RootFixture : ::testing::Test {
    FakeAudioEngine engine;
    FakeAudioPlaybackSession session;
    FakeForegroundPlaybackService foreground;
    RecordingUrlOpener opener;
    FakeClock clock;
    int externalStops = 0;
    int updateChecks = 0;
    UpdateCheckResult checkResult{UpdateCheckResult::Status::updateAvailable, update, {}};

    std::unique_ptr<ZentrikApp> makeRoot(bool desktop = true) {
        return std::make_unique<ZentrikApp>(ZentrikApp::Services{
            .engine = engine,
            .session = session,
            .foregroundService = foreground,
            .startAudio = [this]() -> QCoro::Task<void> { co_await engine.initialize(); },
            .onExternalStop = [this] { ++externalStops; },
            .checkForUpdate = [this]() -> QCoro::Task<UpdateCheckResult> {
                ++updateChecks;
                co_return checkResult;
            },
            .urlOpener = opener,
            .timers = clock,
            .desktop = desktop,
        });
    }
};

using ZentrikAppTest = RootFixture;

TEST_F(ZentrikAppTest, ASuccessfulStartUpKeepsTheFrameAndItsObserver) {
    auto root = makeRoot();
    // Holding the gate suspends initialize(), so the state before the audio is ready can be
    // observed; releasing it lets the start-up finish.
    engine.gate("initialize").hold();
    root->start();
    EXPECT_FALSE(root->state().audioReady);
    engine.gate("initialize").release();
    EXPECT_EQ(root->state(), (ZentrikAppState{true, false, {}}));
    EXPECT_TRUE(root->observesAudioLifecycle());
    session.interrupt(true);
    EXPECT_EQ(externalStops, 1);
}

TEST_F(ZentrikAppTest, AFailedStartUpShowsTheErrorAndDisposesTheEngine) {
    auto root = makeRoot();
    engine.gate("initialize").failWith(StateError("Device unavailable"));
    root->start();
    // The first flag is true after a failure as well as after a success; the second flag and the
    // text tell the two apart.
    EXPECT_EQ(root->state(), (ZentrikAppState{true, true, "Bad state: Device unavailable"}));
    EXPECT_FALSE(root->observesAudioLifecycle());
    EXPECT_FALSE(session.hasInterruptionHandler());
    EXPECT_EQ(engine.operations(), (std::vector<std::string>{"initialize", "dispose"}));
}

TEST_F(ZentrikAppTest, TheUpdateDialogWaitsHalfASecondAndForTheFrameToBeRevealed) {
    auto root = makeRoot();
    root->start();
    root->firstFrameDrawn();
    EXPECT_EQ(updateChecks, 1);
    clock.advance(499ms);
    root->frameRevealed();
    EXPECT_FALSE(root->updateDialog()->state().open);
    clock.advance(1ms);
    EXPECT_EQ(root->updateDialog()->state(), (UpdateDialogState{true, "9.0.0", "notes"}));
}

TEST_F(ZentrikAppTest, AnUpdateFoundUnderTheSplashShowsOnlyOnceTheFrameIsRevealed) {
    auto root = makeRoot();
    root->start();
    root->firstFrameDrawn();
    clock.advance(2s);
    EXPECT_FALSE(root->updateDialog()->state().open);
    root->frameRevealed();
    EXPECT_TRUE(root->updateDialog()->state().open);
}

TEST_F(ZentrikAppTest, TheCheckRunsOncePerProcessAndOnlyOnTheDesktop) {
    auto mobile = makeRoot(false);
    // A root that is not on the desktop makes no check and does not use up the one allowed: the
    // desktop root made next still runs its own.
    mobile->firstFrameDrawn();
    EXPECT_EQ(updateChecks, 0);
    auto first = makeRoot();
    first->firstFrameDrawn();
    first->firstFrameDrawn();
    // The first root goes away while its check is still waiting, and even so the second root does
    // not start another.
    first.reset();
    auto second = makeRoot();
    second->firstFrameDrawn();
    EXPECT_EQ(updateChecks, 1);
    clock.advance(2s);  // the first root's check ends, leaving no suspended task
}

TEST_F(ZentrikAppTest, AFailedCheckShowsNothing) {
    checkResult = {UpdateCheckResult::Status::checkFailed, std::nullopt, "HTTP status 404"};
    auto root = makeRoot();
    root->start();
    root->frameRevealed();
    root->firstFrameDrawn();
    clock.advance(1s);
    EXPECT_EQ(updateChecks, 1);
    EXPECT_FALSE(root->updateDialog()->state().open);
}

TEST_F(ZentrikAppTest, AnUpdateIsNeverShownOverTheFailureScreen) {
    auto root = makeRoot();
    engine.gate("initialize").failWith(StateError("Device unavailable"));
    root->start();
    root->firstFrameDrawn();
    root->frameRevealed();
    // By now the delay is over and the frame is revealed, so the failed start is what keeps the
    // dialog closed.
    clock.advance(1s);
    EXPECT_FALSE(root->updateDialog()->state().open);
}

}  // namespace
}  // namespace zentrik
