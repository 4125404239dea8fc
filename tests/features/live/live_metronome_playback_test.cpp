/*
 * Checks live playback without a song: interval training, failed and cancelled starts, and stops
 * that come from outside or from a new context. Each test sets the fake metronome, presses play on
 * a LiveHarness and moves virtual time to a chosen moment, then compares the controller's state
 * with the recorded engine calls. Gates on engine operations hold or fail a start part way, which
 * makes the states between pressing and playing observable.
 */
#include "core/errors.h"
#include "features/live/live_harness.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using Rows = std::vector<TimelineRow>;

class LiveMetronomePlaybackTest : public ::testing::Test {
protected:
    // Replaces the tempo as well as the interval settings, so a test that wants a tempo other than
    // 100 has to set it after this call.
    void train(std::chrono::microseconds interval, bool stepOn, std::int64_t step,
               std::optional<std::chrono::microseconds> maxDuration = std::nullopt) {
        live.metronome.state = live.metronome.state.copyWith(
            {.bpm = 100,
             .intervalSettings = IntervalSettings({.interval = interval,
                                                   .bpmStepEnabled = stepOn,
                                                   .bpmStep = step,
                                                   .maxDuration = maxDuration})});
    }
    LiveHarness live;
};

// At 100 BPM a bar lasts 2.4 s, so the 10 s interval ends inside bar 5, which runs from 9.6 s to
// 12 s. The signal sounds at once, but the tempo changes on bar 6's downbeat, which becomes bar 1
// of the new tempo.
TEST_F(LiveMetronomePlaybackTest, IntervalStepSoundsTheNewBarsDownbeatOnceAndGoesOnAtTheNewTempo) {
    train(10s, true, 5);
    live.press();
    live.advance(0us);  // the first pulse's tick
    EXPECT_EQ(live.state().intervalRemainingSeconds(), 10);
    ASSERT_EQ(live.state().nextEvents().size(), 1u);
    live.advanceTo(11s);
    EXPECT_EQ(live.calls({"playCue"}), (Rows{{10'000'000, "playCue intervalSignal none none 80"}}));
    EXPECT_EQ(live.state().bpm(), 100) << "the step waits for the next bar";
    live.advanceTo(12'000'000us);  // bar 6 at 2.4 s a bar
    EXPECT_EQ(live.state().bpm(), 105);
    EXPECT_EQ(live.state().barIndex(), 1);
    // 60 s / 105 is 0.571429 s, so the second beat is due at 12.571429 s. The last two clicks
    // being exactly these rows shows that the downbeat was not sounded once for the old tempo and
    // again for the new.
    live.advanceTo(12'571'429us);  // one beat at 105 BPM later
    const auto clicks = live.calls({"playClick"});
    ASSERT_GE(clicks.size(), 3u);
    EXPECT_EQ(clicks[clicks.size() - 2], (TimelineRow{12'000'000, "playClick high"}));
    EXPECT_EQ(clicks.back(), (TimelineRow{12'571'429, "playClick normal"}));
    // The step retunes the running click; a stop and restart would count as a second start.
    EXPECT_EQ(live.transportStarts(), 1u);
}

// At 318 BPM a bar lasts about 0.755 s, so the third bar begins at 1.51 s. There the step asks for
// 318 + 5 = 323 and gets 320.
TEST_F(LiveMetronomePlaybackTest, StepsClampAt320) {
    train(1s, true, 5);
    live.metronome.state = live.metronome.state.copyWith({.bpm = 318});
    live.press();
    live.advanceTo(1600ms);  // the signal at 1 s, the next bar at 1.51 s
    EXPECT_EQ(live.state().bpm(), 320);
}

// The two signals come at 30 s and 60 s. When the 60 s are used up, bar 23 is under way (58.67 s
// to 61.33 s), so playback goes on with 0 s remaining and stops where bar 24 would begin.
TEST_F(LiveMetronomePlaybackTest, MaximumDurationStopsAtTheNextBar) {
    train(30s, false, 5, 60s);
    live.metronome.state = live.metronome.state.copyWith({.bpm = 90});  // bars of 2.67 s
    live.press();
    live.advanceTo(60500ms);
    EXPECT_EQ(live.calls({"playCue"}).size(), 2u);
    EXPECT_TRUE(live.state().isPlaying());
    EXPECT_EQ(live.state().maxDurationRemainingSeconds(), 0);
    live.advanceTo(61'334'000us);
    EXPECT_FALSE(live.state().isPlaying());
    EXPECT_FALSE(live.transport.isRunning());
    EXPECT_EQ(live.state().intervalRemainingSeconds(), std::nullopt);
}

// The start is refused before a click is placed, and the later 5 s show that no pulse was left
// scheduled behind the error.
TEST_F(LiveMetronomePlaybackTest, AnIntervalOfZeroFailsTheStartCleanly) {
    LogCapture log;
    train(0s, true, 5);
    live.press();
    EXPECT_FALSE(live.state().isPlaying());
    EXPECT_FALSE(live.state().isStarting());
    EXPECT_EQ(live.state().errorMessage(), "Interval duration must be greater than zero.");
    EXPECT_EQ(live.calls({"playClick"}), Rows{});
    ASSERT_FALSE(log.records().empty());
    EXPECT_EQ(log.records().back().message, "Failed to start live playback.");
    live.advance(5s);
    EXPECT_EQ(live.calls({"playClick"}), Rows{});
}

TEST_F(LiveMetronomePlaybackTest, AFailingEngineShowsTheAudioMessageUntilTheNextStop) {
    live.engine.gate("initialize").failWith(StateError("no device"));
    live.press();
    EXPECT_EQ(live.state().errorMessage(), "Audio unavailable. Please check your device audio settings.");
    live.engine.gate("initialize").proceed();
    live.press();
    EXPECT_TRUE(live.state().isPlaying());
    live.press();
    EXPECT_EQ(live.state().errorMessage(), std::nullopt);
}

TEST_F(LiveMetronomePlaybackTest, PlayWhileStartingIsIgnoredAndCancelEndsAStartSayingSo) {
    live.engine.gate("initialize").hold();
    live.press();
    EXPECT_TRUE(live.state().isStarting());
    live.press();
    EXPECT_TRUE(live.state().isStarting());
    releaseAll(live.engine.gate("initialize"));
    EXPECT_TRUE(live.state().isPlaying());
    EXPECT_EQ(live.transportStarts(), 1u);
    live.press();

    // Holding the load stops the second start after initialisation but before the sound set is
    // selected. Once released, the cancelled start must not go on to selection, so the count of
    // starts stays at 1.
    live.engine.gate("loadClickSoundSet").hold();
    live.press();
    live.controller().cancelStart();
    EXPECT_FALSE(live.state().isStarting());
    EXPECT_EQ(live.state().errorMessage(), "Start cancelled.");
    releaseAll(live.engine.gate("loadClickSoundSet"));
    live.advance(2s);
    EXPECT_EQ(live.transportStarts(), 1u);
    EXPECT_EQ(live.calls({"playClick"}).size(), 1u) << "only the first start's downbeat";
    live.controller().cancelStart();
    EXPECT_EQ(live.state().errorMessage(), "Start cancelled.") << "nothing to cancel: unchanged";
}

TEST_F(LiveMetronomePlaybackTest, ExternalStopReturnsToIdleOnlyWhilePlaying) {
    live.controller().handleExternalAudioStop();
    EXPECT_EQ(live.state().bpm(), 120);
    live.press();
    live.advanceTo(1s);
    live.controller().handleExternalAudioStop();
    EXPECT_FALSE(live.state().isPlaying());
    // Beats at 120 BPM fall at 0, 0.5 and 1 s, and the index counts from 1, so the stop comes on
    // beat 3 with three clicks played.
    EXPECT_EQ(live.state().beatIndex(), 3) << "the position stays shown";
    live.advance(5s);
    EXPECT_EQ(live.calls({"playClick"}).size(), 3u);
}

// The metronome runs at its own tempo until the context changes; 90 BPM can then only be the
// song's, which shows that the new context is taken up as well as the old playback ended.
TEST_F(LiveMetronomePlaybackTest, AContextChangeStopsAPlaybackOfTheOldContext) {
    live.press();
    const Song song = liveSong("s", 1, 90);
    live.addSong(song);
    live.play(song);
    EXPECT_FALSE(live.state().isPlaying());
    EXPECT_FALSE(live.transport.isRunning());
    EXPECT_EQ(live.state().bpm(), 90);
}

}  // namespace
}  // namespace zentrik
