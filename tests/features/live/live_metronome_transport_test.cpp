/*
 * Drives AudioEngineLiveMetronomeTransport directly, without a controller, on a fake engine and
 * scheduler that share one virtual clock. A start prepares the engine step by step and places the
 * first pulse a lookahead ahead; ticks reach the handler later, when the clock gets to the pulse's
 * frame. Times in these tests therefore add the lookahead to the musical time. Gates on the
 * engine's operations let a test fail a start or overtake it with a stop.
 */
#include "features/live/live_metronome_transport.h"
#include "core/errors.h"
#include "support/fake_audio_engine.h"
#include "support/fake_clock.h"
#include "support/fake_metronome_scheduler.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using namespace testing;

class LiveMetronomeTransportTest : public ::testing::Test {
protected:
    // Volume is given in percent, so the 50 here reaches the engine as a master volume of 0.5. The
    // single accent marks the downbeat; the other beats click as normal.
    static LiveMetronomeTransportConfig config(std::int64_t bpm = 120) {
        return {bpm, 4, 4, Subdivision::one, {AccentLevel::high}, ClickSoundSet::blip, 50};
    }
    std::size_t count(const std::string &operation) const {
        return static_cast<std::size_t>(std::ranges::count(engine.operations(), operation));
    }

    LiveMetronomeTransportTest() { engine.setClock(&clock); }

    // The output's frames run on the fake clock; pulses are placed the click
    // engine's lookahead ahead of them.
    FakeClock clock;
    FakeAudioEngine engine;
    // Built from the clock and the engine, so both have to be declared above it.
    AudioEngineLiveMetronomeTransport transport{engine, std::make_unique<FakeMetronomeScheduler>(clock)};
    static constexpr auto lookahead = MetronomeClickEngine::defaultLookahead;
    std::vector<MetronomeBeatTick> ticks;
    LiveMetronomeTransport::TickHandler onTick = [this](const MetronomeBeatTick &tick) {
        ticks.push_back(tick);
    };
};

TEST_F(LiveMetronomeTransportTest, PreparesTheEngineThenPlacesTheFirstPulseBeforeCompleting) {
    runTask(transport.start(config(), onTick, std::nullopt));
    EXPECT_EQ(engine.operations(),
              (std::vector<std::string>{"initialize", "loadClickSoundSet", "selectClickSoundSet",
                                        "setMasterVolume", "playClick"}));
    EXPECT_EQ(engine.callTimes().back(), lookahead.count()) << "on the frame a lookahead ahead";
    EXPECT_EQ(engine.masterVolume(), 0.5);
    EXPECT_TRUE(ticks.empty()) << "its tick comes when the device reaches it";
    EXPECT_TRUE(transport.isRunning());
    // Bars count from 1: bar 1 starts a lookahead after time 0, and bar 2 follows four beats of
    // 0.5 s, or 2 s, later.
    EXPECT_EQ(transport.barFrame(2), framesOf(2s + lookahead, 44100));

    EXPECT_THROW(runTask(transport.start(config(), onTick, std::nullopt)), StateError);
    // Ticks are due at the lookahead and 500 ms after it. Two of them show that the refused second
    // start neither stopped the first click nor added one of its own.
    clock.advance(501ms + lookahead);
    EXPECT_EQ(ticks.size(), 2u) << "the running click is untouched";
}

TEST_F(LiveMetronomeTransportTest, InitialisesOncePerTransportAndRefusesADownEngine) {
    // A failed attempt is not remembered as done, so the next start initialises again. After a
    // success the transport does not repeat it, even when the engine has since been disposed: that
    // start throws instead, and the count stays at 2.
    engine.gate("initialize").failWith(StateError("no device"));
    EXPECT_THROW(runTask(transport.start(config(), onTick, std::nullopt)), StateError);
    engine.gate("initialize").proceed();
    runTask(transport.start(config(), onTick, std::nullopt));
    EXPECT_EQ(count("initialize"), 2u) << "a failed initialisation is tried again";

    transport.stop();
    runTask(engine.dispose());
    try {
        runTask(transport.start(config(), onTick, std::nullopt));
        FAIL() << "started on a down engine";
    } catch (const StateError &error) {
        EXPECT_EQ(errorText(error), "Bad state: Audio engine is not available. Cannot start playback.");
    }
    EXPECT_EQ(count("initialize"), 2u);
    EXPECT_FALSE(transport.isRunning());
}

TEST_F(LiveMetronomeTransportTest, AStopOvertakesAPendingStartAndStopsLeaveOtherSoundsToStopAll) {
    engine.gate("loadClickSoundSet").hold();
    bool completed = false;
    // Named: a coroutine lambda called in place dies with the statement and
    // its captures with it, while the task is still suspended.
    auto startAndMark = [&]() -> QCoro::Task<void> {
        co_await transport.start(config(), onTick, std::nullopt);
        completed = true;
    };
    // The task runs at once as far as the held load, so the stop below arrives in the middle of
    // the start. The task is kept in a variable because it is still suspended then.
    auto start = startAndMark();
    transport.stop();
    engine.gate("loadClickSoundSet").release();
    // An overtaken start completes normally instead of throwing, so a caller has to ask
    // isRunning() to learn whether the click is going.
    EXPECT_TRUE(completed);
    EXPECT_FALSE(transport.isRunning());
    EXPECT_TRUE(ticks.empty()) << "no click after the stop";

    transport.stop();
    // Stopping the transport ends its pulses without calling the engine's stop, which would cut
    // off other sounds too.
    EXPECT_EQ(count("stop"), 0u);
    runTask(transport.stopAllAudio());
    EXPECT_EQ(count("stop"), 1u) << "stopAllAudio silences the engine even when stopped";
}

TEST_F(LiveMetronomeTransportTest, ContinueWithKeepsTheGridAndRestartsTheBarCount) {
    auto retuneAtBarTwo = [this](const MetronomeBeatTick &tick) {
        ticks.push_back(tick);
        // The bar count starts again after the change, so this condition would hold once more at 5
        // s; the test ends before that.
        if (tick.bar == 2 && tick.beat == 1)
            transport.continueWith({240, 4, 4, Subdivision::one, {AccentLevel::high}});
    };
    runTask(transport.start(config(120), retuneAtBarTwo, std::nullopt));
    // Asked on bar 2's downbeat, the step begins with bar 3's, at 4 s, the
    // first not yet placed; then one beat at 240 BPM.
    clock.advance(4251ms + lookahead);
    // Bar 3's downbeat falls at 4 s and the next beat at 4.25 s, since a beat at 240 BPM lasts 250
    // ms. The tick reads bar 1, beat 2.
    EXPECT_EQ(ticks.back(), (MetronomeBeatTick{1, 2, 1, 1, AccentLevel::normal, 240, 4, 4}));
    EXPECT_EQ(ticks[ticks.size() - 2].bar, 1) << "bar 3's downbeat became bar 1";
    // Eight beats at 120 BPM and two at 240. A downbeat placed for both tempos would make eleven.
    EXPECT_EQ(count("playClick"), 10u) << "the downbeat sounded once";
}

}  // namespace
}  // namespace zentrik
