/*
 * Drives playback of a single song through LiveHarness, from the press of Play to the end of the
 * last pulse or of the backing track. play opens a song and press acts as Play or Stop, while the
 * harness clock moves only when a test advances it. Tests compare the screen state with the
 * recorded engine calls, whose times are in microseconds. Gates hold or fail individual loading
 * operations, which opens up the time between Play and the first click. Most songs use 120 BPM and
 * four beats, so a beat lasts 0.5 s and a bar 2 s.
 */
#include "core/errors.h"
#include "core/timing/song_fixtures.h"
#include "features/live/live_harness.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using Rows = std::vector<TimelineRow>;

class LiveSongPlaybackTest : public ::testing::Test {
protected:
    LiveHarness live;
};

// Two count-in bars fill 0–4 s and two song bars 4–8 s. The track is prepared at 0, during the
// count-in, so that at 4 s it only has to be started, at the same time stamp as the first downbeat
// and its cue.
TEST_F(LiveSongPlaybackTest, CountInRunsIntoTheSongWithTheBackingTrackOnTheFirstDownbeat) {
    const Song song = withBackingTrack(liveSong("s", 2, 120, 2), "/backing.wav", 50)
                          .copyWith({.songEvents = std::vector{cuedEvent("go", 1, "Go", 0)}});
    live.addSong(song);
    live.play(song);
    live.press();
    live.advance(10s);

    // The volume 0.4 is the file's 50 % times the harness's song factor of 0.8.
    EXPECT_EQ(live.calls({"prepareLinkedAudioPlayback", "playPreparedLinkedAudio", "playCue"}),
              (Rows{{0, "prepareLinkedAudioPlayback /backing.wav 0 0.4"},
                    {4'000'000, "playPreparedLinkedAudio linked-audio::/backing.wav"},
                    {4'000'000, "playCue highPulse none none 80"}}));
    // The count drops at 1.5 s, on the fourth beat of the first bar, half a second before the
    // second bar begins.
    EXPECT_EQ(live.messages(),
              (Rows{{0, "Count-in: 2 bars"}, {1'500'000, "Count-in: 1 bar"}, {4'000'000, "none"}}));
    EXPECT_EQ(live.transportStarts(), 1u);
    EXPECT_EQ(live.calls({"playClick"}).size(), 16u) << "2 count-in bars and 2 song bars, each beat once";
    EXPECT_FALSE(live.state().isPlaying());
    EXPECT_TRUE(live.state().canLeave());
}

// The three passes and the ending all show bar index 2, and only the label tells them apart.
// Events and cues therefore cannot be refreshed on a change of the shown index alone: passes two
// and three would keep the old loop count and lose their cue.
TEST_F(LiveSongPlaybackTest, LoopPassesAndEndingsRefreshEventsAndCuesOnTheSameShownBar) {
    // Bar 2 three times, the third pass followed by a one-bar ending with its own cue.
    const Song song = liveSong("s", 3).copyWith(
        {.loops = std::vector{loop("l", 2, 2, 2,
                                   {ending("e", 3, 1, {.songEvents = {cuedEvent("x", 1, "Out", 0)}})})},
         .songEvents = std::vector{cuedEvent("c", 2, "Riff", 0)}});
    live.addSong(song);
    live.play(song);
    live.press();

    struct Bar {
        std::int64_t shown;
        std::string label;
        std::optional<LoopEvent> loop;
    };
    // One row for each bar as played: six bars of 2 s, though the song is written with three. Rows
    // without a loop leave the events unchecked.
    const std::vector<Bar> expected{{1, "1", std::nullopt},
                                    {2, "2", LoopEvent{1, 3, true}},
                                    {2, "2.2", LoopEvent{2, 3, true}},
                                    {2, "2.3", LoopEvent{3, 3, true}},
                                    {2, "1.1.3", std::nullopt},
                                    {3, "3", std::nullopt}};
    for (std::size_t bar = 0; bar < expected.size(); ++bar) {
        live.advanceTo(std::chrono::seconds(2 * bar));
        const auto &state = live.state();
        EXPECT_EQ(state.barIndex(), expected[bar].shown) << "bar " << bar + 1;
        EXPECT_EQ(state.barLabel(), expected[bar].label) << "bar " << bar + 1;
        if (expected[bar].loop) {
            // Stops the test here if the list is empty, since front() on an empty list is
            // undefined.
            ASSERT_FALSE(state.currentEvents().empty()) << "bar " << bar + 1;
            EXPECT_EQ(state.currentEvents().front().kind(), LiveEvent::Kind(*expected[bar].loop));
        }
    }
    const auto cues = live.calls({"playCue"});
    // The riff sounds at 2, 4 and 6 s and the ending's cue at 8 s.
    ASSERT_EQ(cues.size(), 4u) << "the riff cue on every pass, then the ending's own";
    EXPECT_EQ(cues[0].time, 2'000'000);
    EXPECT_EQ(cues[2].time, 6'000'000);
    EXPECT_EQ(cues[3].time, 8'000'000);
}

// Three pulses per beat make 500,000 / 3, rounded to 166,667 µs, and twelve pulses per bar. The
// twelfth comes after eleven intervals, at 1,833,337 µs, and playback ends on it, not at the end
// of the bar at 2 s.
TEST_F(LiveSongPlaybackTest, EndsAtTheLastPulseOfTheLastBeat) {
    const Song song = liveSong("s", 1).copyWith(
        {.beatPatterns = std::vector{pattern("p", 1, {AccentLevel::high}, Subdivision::three)}});
    live.addSong(song);
    live.play(song);
    live.press();
    live.advanceTo(1'833'336us);  // 11 pulses of 166,667 µs
    EXPECT_TRUE(live.state().isPlaying());
    live.advance(1us);
    EXPECT_FALSE(live.state().isPlaying());
    // The position stays on the last beat and pulse after the end instead of going back to the
    // start.
    EXPECT_EQ(live.state().beatIndex(), 4);
    EXPECT_EQ(live.state().pulseIndex(), 3);
    live.advance(5s);
    // Counts both kinds of click, as pulses inside a beat use the subdivision click. Twelve after
    // another 5 s means that nothing sounded past the end.
    EXPECT_EQ(live.calls({"playClick", "playSubdivisionClick"}).size(), 12u);
    EXPECT_FALSE(live.transport.isRunning());
}

// 0.8 × 50 % gives 0.4, while 1.5 × 100 % would be 1.5 and is cut to 1.0. A factor of zero still
// prepares the track, silently.
TEST_F(LiveSongPlaybackTest, BackingTrackVolumeIsTheSongFactorTimesTheFilesOwnLimitedToOne) {
    struct Case {
        double songFactor;
        std::int64_t filePercent;
        std::string volume;
    };
    for (const auto &[songFactor, filePercent, volume] :
         {Case{0.8, 50, "0.4"}, Case{1.5, 100, "1.0"}, Case{0.0, 100, "0.0"}}) {
        // A harness per case, so that each one records only its own preparation at time 0.
        LiveHarness harness;
        harness.mixer.song = songFactor;
        const Song song = withBackingTrack(liveSong("s", 1), "/b.wav", filePercent);
        harness.addSong(song);
        harness.play(song);
        harness.press();
        EXPECT_EQ(harness.calls({"prepareLinkedAudioPlayback"}),
                  (Rows{{0, "prepareLinkedAudioPlayback /b.wav 0 " + volume}}))
            << songFactor << " x " << filePercent;
    }
}

// The offset is stored in milliseconds but handed over in microseconds, and INT64_MAX times 1000
// does not fit 64 bits. The expected value is the largest whole number of milliseconds that does:
// 9,223,372,036,854,775 ms, written with three more zeros.
TEST_F(LiveSongPlaybackTest, ABackingTrackOffsetBeyondWhatADurationHoldsStartsAsFarAsOneGoes) {
    const Song song = liveSong("s", 1).copyWith({.linkedAudio = LinkedAudioFile({.filePath = "/b.wav",
                                                                                 .displayName = "b",
                                                                                 .offsetMillis = INT64_MAX,
                                                                                 .volumePercent = 100,
                                                                                 .playInLiveMode = true})});
    live.addSong(song);
    live.play(song);
    live.press();
    EXPECT_EQ(live.calls({"prepareLinkedAudioPlayback"}),
              (Rows{{0, "prepareLinkedAudioPlayback /b.wav 9223372036854775000 0.8"}}));
}

// With one beat in its only bar, the first pulse is also the last, so start and end fall on the
// same moment. Both runs happen at time 0 and give one click each. A pulse chain left over from
// the first run would add a click during the 10 s that follow.
TEST_F(LiveSongPlaybackTest, AOnePulseSongEndsIdleAndTheNextStartHasOnePulseChain) {
    const Song song = liveSong("s", 1).copyWith({.beatsPerBar = 1});
    live.addSong(song);
    live.play(song);
    live.press();
    live.advance(0us);  // the pulse's tick, on its frame
    EXPECT_FALSE(live.state().isPlaying()) << "no Stop over silence";
    EXPECT_FALSE(live.state().isStarting());
    live.press();
    live.advance(10s);
    EXPECT_EQ(live.calls({"playClick"}), (Rows{{0, "playClick high"}, {0, "playClick high"}}));
    EXPECT_FALSE(live.state().isPlaying());
}

// Holds each of four loading steps in turn. In the first half a second press comes during the wait
// and the start still goes through once. In the second half cancelStart ends the wait, and the
// held operation completes only afterwards, when it must no longer start anything.
TEST_F(LiveSongPlaybackTest, FromPlayToTheClickItStartsOnceAndOnlyCancelEndsAStartThatHangs) {
    const Song song = withBackingTrack(liveSong("s", 2), "/b.wav");
    live.addSong(song);
    live.play(song);
    std::vector<std::pair<std::string, OperationGate *>> windows{
        {"plan load", &live.songs.gate("loadSong")},
        {"beat map load", &live.songs.gate("loadSongBeatmap")},
        {"backing-track preparation", &live.engine.gate("prepareLinkedAudioPlayback")},
        {"click sound set load", &live.engine.gate("loadClickSoundSet")}};
    for (const auto &[window, gate] : windows) {
        // The counter runs on across the windows, so each pass compares against its own starting
        // value.
        const auto startsBefore = live.transportStarts();
        gate->hold();
        live.press();
        EXPECT_TRUE(live.state().isStarting()) << window;
        EXPECT_FALSE(live.state().canLeave()) << window;
        live.press();  // a musician's second press
        EXPECT_TRUE(live.state().isStarting()) << window << ": ignored, not a silent cancel";
        releaseAll(*gate);
        EXPECT_TRUE(live.state().isPlaying()) << window;
        EXPECT_EQ(live.transportStarts(), startsBefore + 1) << window;
        // Stops playback, so that the second half begins from idle.
        live.press();

        gate->hold();
        live.press();
        live.controller().cancelStart();
        EXPECT_FALSE(live.state().isStarting()) << window;
        EXPECT_TRUE(live.state().canLeave()) << window;
        EXPECT_EQ(live.state().errorMessage(), "Start cancelled.") << window;
        // The late completion: a start that did not check for its cancellation would begin to play
        // here or leave a prepared voice behind.
        releaseAll(*gate);
        live.advance(1s);
        EXPECT_EQ(live.transportStarts(), startsBefore + 1) << window;
        EXPECT_FALSE(live.transport.isRunning()) << window;
        EXPECT_TRUE(live.engine.preparedVoices().empty()) << window << ": no prepared voice left behind";
    }
}

// The one-bar song is over before 3 s while its backing track still sounds. In that state
// isPlaying is false and leaving is allowed, yet backingTrackPlaysOn stays true so the user can
// silence it. Stop and a change of context each ask the engine once to stop linked audio; a track
// that ends by itself needs no such call.
TEST_F(LiveSongPlaybackTest, TheBackingTracksTailOffersStopAndEveryWayOnFadesItBeforeAnythingElse) {
    const Song song = withBackingTrack(liveSong("s", 1), "/b.wav");
    const Song other = liveSong("o", 1);
    struct Way {
        std::string name;
        std::function<void(LiveHarness &)> act;
        bool fades;
    };
    const std::vector<Way> ways{
        {"Stop", [](LiveHarness &h) { h.press(); }, true},
        {"a context change", [&](LiveHarness &h) { h.play(other); }, true},
        {"the track's own end",
         [](LiveHarness &h) {
             h.engine.endPreparedVoice("linked-audio::/b.wav");
             // Moves the clock before the flag is checked, so the end of the track need not be
             // noticed at once.
             h.advance(250ms);
         },
         false},
    };
    for (const auto &way : ways) {
        LiveHarness harness;
        harness.addSong(song);
        harness.addSong(other);
        harness.play(song);
        harness.press();
        harness.advanceTo(3s);
        EXPECT_FALSE(harness.state().isPlaying()) << way.name;
        EXPECT_TRUE(harness.state().backingTrackPlaysOn()) << way.name << ": the screen offers Stop";
        EXPECT_TRUE(harness.state().canLeave()) << way.name;
        // Drops the calls of the start, so that the count below covers only the way being tested.
        harness.engine.clearCalls();
        way.act(harness);
        EXPECT_FALSE(harness.state().backingTrackPlaysOn()) << way.name;
        EXPECT_FALSE(harness.state().isPlaying()) << way.name;
        EXPECT_EQ(harness.calls({"stopLinkedAudioAndCues"}).size(), way.fades ? 1u : 0u) << way.name;
        EXPECT_TRUE(harness.engine.soundingPreparedVoices().empty()) << way.name;
    }

    // A new start while the tail sounds: the first Play stops it, the next
    // starts one copy, after the fade.
    live.addSong(song);
    live.play(song);
    live.press();
    live.advanceTo(3s);
    live.press();
    live.press();
    // The first row belongs to the press that stops the tail, the other three to the press that
    // starts again. Stopping has to come before preparing, or the old and the new copy could sound
    // together.
    const Rows fromReplay{{3'000'000, "stopLinkedAudioAndCues"},
                          {3'000'000, "stopLinkedAudioAndCues"},
                          {3'000'000, "prepareLinkedAudioPlayback /b.wav 0 0.8"},
                          {3'000'000, "playPreparedLinkedAudio linked-audio::/b.wav"}};
    const auto rows =
        live.calls({"stopLinkedAudioAndCues", "prepareLinkedAudioPlayback", "playPreparedLinkedAudio"});
    // Guards the iterator arithmetic below, which needs at least four rows. Only the last four are
    // compared because rows also holds the calls of the first start.
    ASSERT_GE(rows.size(), fromReplay.size());
    EXPECT_EQ(Rows(rows.end() - 4, rows.end()), fromReplay);
    EXPECT_EQ(live.engine.soundingPreparedVoices().size(), 1u);
}

// The song was never stored, so loading fails as soon as Play is pressed. The state has to return
// to idle with the reason shown, and the message goes away when another song is opened.
TEST_F(LiveSongPlaybackTest, AFailedStartIsLoggedAndShownAndLeavesTheScreenIdle) {
    LogCapture log;
    live.play(liveSong("gone", 2));
    live.press();
    EXPECT_FALSE(live.state().isStarting());
    EXPECT_FALSE(live.state().isPlaying());
    EXPECT_EQ(live.state().errorMessage(), "Could not start playback: Bad state: Song not found: gone");
    ASSERT_FALSE(log.records().empty());
    EXPECT_EQ(log.records().back().message, "Failed to start live playback.");
    live.play(liveSong("other", 2));
    EXPECT_EQ(live.state().errorMessage(), std::nullopt) << "another song starts without it";
}

// The warning appears when the song is opened, before Play, and stays during playback. A missing
// track does not fail the start: the song plays and the track is never started. Opening a song
// without a track clears the warning, and a setlist brings it back when its first song is
// affected.
TEST_F(LiveSongPlaybackTest, ABackingTrackThatCannotBeLoadedIsAnnouncedBeforePlayAndTheSongPlaysWithoutIt) {
    const Song song = withBackingTrack(liveSong("s", 1), "/missing.wav");
    const Song plain = liveSong("p", 1);
    live.addSong(song);
    live.addSong(plain);
    // Both operations have to fail: the first gives the early warning, the second makes the track
    // unavailable to the start itself.
    live.engine.gate("preloadLinkedAudio").failWith(StateError("Cannot open /missing.wav"));
    live.engine.gate("prepareLinkedAudioPlayback").failWith(StateError("Cannot open /missing.wav"));
    live.play(song);
    const std::optional<std::string> warning =
        "Backing track \"backing\" cannot be played: the song will play without it.";
    EXPECT_EQ(live.state().backingTrackWarning(), warning);
    live.press();
    EXPECT_TRUE(live.state().isPlaying());
    EXPECT_EQ(live.state().backingTrackWarning(), warning);
    live.advance(3s);
    EXPECT_EQ(live.calls({"playPreparedLinkedAudio"}), Rows{});
    live.play(plain);
    EXPECT_EQ(live.state().backingTrackWarning(), std::nullopt);
    live.play(setlistOf({setlistItem(song)}));
    EXPECT_EQ(live.state().backingTrackWarning(), warning) << "the setlist song that Play starts";
}

}  // namespace
}  // namespace zentrik
