/*
 * Drives AudioLifecycleObserver with fakes: a session that reports interruptions, an engine that
 * records its operations and a foreground service that counts its stops. Gates on the fakes hold a
 * call, let it go on or make it fail, which brings out the order of the asynchronous steps. An
 * interruption leads through the engine stop and the foreground service stop to the external stop
 * callback, while removal and application quit dispose the engine. Log lines are compared word for
 * word.
 */
#include "app/audio_lifecycle_observer.h"
#include "core/errors.h"
#include "support/fake_audio_engine.h"
#include "support/fake_audio_session.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace zentrik {
namespace {

using namespace zentrik::testing;

const std::string began =
    "INFO [AudioLifecycleObserver] Audio interruption began "
    "(reason=AudioInterruptionReason.externalInterruption) — "
    "stopping playback.";
const std::string ended =
    "INFO [AudioLifecycleObserver] Audio interruption ended "
    "(reason=AudioInterruptionReason.externalInterruption). "
    "Not auto-resuming — user must restart manually.";
const std::string disposing = "INFO [AudioLifecycleObserver] App shutting down — disposing audio engine.";

struct ObserverFixture : ::testing::Test {
    FakeAudioEngine engine;
    FakeAudioPlaybackSession session;
    FakeForegroundPlaybackService foreground;
    int externalStops = 0;
    // Declared last, so it is destroyed first, while the fakes it works with still exist; its
    // destructor disposes the engine.
    std::unique_ptr<AudioLifecycleObserver> observer =
        std::make_unique<AudioLifecycleObserver>(engine, session, foreground, [this] { ++externalStops; });
};

using AudioLifecycleObserverTest = ObserverFixture;

TEST_F(AudioLifecycleObserverTest, Interruptions) {
    struct Case {
        const char *name;
        std::vector<bool> reports;
        bool stopFails;
        std::vector<std::string> engineOperations;
        int externalStops;
        std::vector<std::string> log;
    };
    // An interruption is not remembered: two "began" reports in a row stop the engine twice and
    // count two external stops. An "ended" report only logs.
    const Case cases[] = {
        {"began", {true}, false, {"stop"}, 1, {began}},
        {"began twice", {true, true}, false, {"stop", "stop"}, 2, {began, began}},
        {"ended", {false}, false, {}, 0, {ended}},
        {"stop fails",
         {true},
         true,
         {"stop"},
         0,
         {began,
          "WARNING [AudioLifecycleObserver] Failed to stop audio engine.\n  Error: Bad state: device lost"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh objects hide the fixture's, so operations and counts start from nothing in each
        // case.
        FakeAudioEngine engine;
        FakeAudioPlaybackSession session;
        FakeForegroundPlaybackService foreground;
        int stops = 0;
        AudioLifecycleObserver observer(engine, session, foreground, [&] { ++stops; });
        // The failing stop is still recorded as an operation, but the callback is not run, so
        // stops stays 0.
        if (c.stopFails) engine.gate("stop").failWith(StateError("device lost"));
        LogCapture log;
        for (const bool report : c.reports) session.interrupt(report);
        EXPECT_EQ(engine.operations(), c.engineOperations);
        EXPECT_EQ(stops, c.externalStops);
        // Compared while the observer still lives, so its shutdown line is not among the captured
        // ones.
        EXPECT_EQ(log.lines(), c.log);
    }
}

TEST_F(AudioLifecycleObserverTest, TheExternalStopComesAfterTheEngineAndTheForegroundServiceStopped) {
    // With the foreground stop held, the engine has stopped but the count is still 0. It is 1 as
    // soon as release() returns, because the suspended task goes on inside that call.
    foreground.gate.hold();
    session.interrupt(true);
    EXPECT_EQ(engine.operations(), std::vector<std::string>{"stop"});
    EXPECT_EQ(externalStops, 0);
    foreground.gate.release();
    EXPECT_EQ(externalStops, 1);
    foreground.gate.proceed();  // the dispose at teardown ends, leaving no suspended task
}

TEST_F(AudioLifecycleObserverTest, ANewSessionTakesTheHandler) {
    FakeAudioPlaybackSession other;
    observer->setSession(other);
    // The old session must lose its handler, or its interruptions would still reach the observer
    // after the change.
    EXPECT_FALSE(session.hasInterruptionHandler());
    EXPECT_TRUE(other.hasInterruptionHandler());
    other.interrupt(true);
    EXPECT_EQ(externalStops, 1);
    observer.reset();  // before the session it holds
}

TEST_F(AudioLifecycleObserverTest, RemovalClearsTheHandlerThenDisposesTheEngine) {
    LogCapture log;
    // Holding the dispose shows that the handler is cleared without waiting for the engine to
    // finish.
    engine.gate("dispose").hold();
    observer.reset();
    EXPECT_FALSE(session.hasInterruptionHandler());
    session.interrupt(true);  // nobody listens any more
    EXPECT_EQ(foreground.stopCount, 1);
    // An interruption that got through would have added a "stop" here.
    EXPECT_EQ(engine.operations(), std::vector<std::string>{"dispose"});
    engine.gate("dispose").release();
    EXPECT_EQ(log.lines(), std::vector<std::string>{disposing});
}

TEST_F(AudioLifecycleObserverTest, AFailedDisposeIsOnlyLogged) {
    LogCapture log;
    // The failure arises from the observer's destruction, so it has to end in the log and not
    // leave reset() as an exception.
    engine.gate("dispose").failWith(StateError("busy"));
    observer.reset();
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{disposing,
                                        "WARNING [AudioLifecycleObserver] Failed to dispose audio engine.\n"
                                        "  Error: Bad state: busy"}));
}

TEST(AudioLifecycleObserverQuitTest, QuittingDisposesTheEngineBeforeAboutToQuitReturns) {
    FakeAudioEngine engine;
    FakeAudioPlaybackSession session;
    FakeForegroundPlaybackService foreground;
    LogCapture log;
    QObject context;
    // A dispose that waits for the event loop: it goes on once the loop turns again.
    engine.gate("dispose").hold();
    // Connected before the observer exists: slots run in connection order, so the timer is already
    // waiting when the observer handles the quit. It can fire only if events are processed from
    // then on.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &context,
                     [&] { QTimer::singleShot(0, &context, [&] { engine.gate("dispose").release(); }); });
    AudioLifecycleObserver observer(engine, session, foreground, [] {});
    std::vector<std::string> linesWhenQuitHandled;
    // Connected after the observer is built, so it copies the log as it stands once the observer's
    // handling has returned.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &context,
                     [&] { linesWhenQuitHandled = log.lines(); });
    // quit() has no effect before exec() has started, so it is queued for the first turn of the
    // loop.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(engine.gate("dispose").heldCount(), 0u);
    EXPECT_EQ(engine.operations(), std::vector<std::string>{"dispose"});
    EXPECT_EQ(
        linesWhenQuitHandled,
        (std::vector<std::string>{
            "INFO [AudioLifecycleObserver] Desktop app detached — disposing audio engine.", disposing}));
    engine.gate("dispose").proceed();  // the observer's own dispose at the end runs through
}

}  // namespace
}  // namespace zentrik
