/*
 * Drives setlist playback through LiveHarness and checks what the user sees and what the audio
 * engine is asked to do. A test stores songs, opens a setlist with play, then uses press as the
 * single Play, Stop and Advance button. advance and advanceTo move the harness clock, and messages
 * and calls return rows stamped in microseconds since its start. Gates on engine operations hold a
 * call open, so a test can act while a step is still pending. Unless a test says otherwise a song
 * runs at 120 BPM with four beats, so one bar lasts 2 s.
 */
#include "features/live/live_harness.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using Rows = std::vector<TimelineRow>;
using Step = SetlistTransitionStepType;

class LiveSetlistPlaybackTest : public ::testing::Test {
protected:
    // Stores the song and hands it back, so a setlist item can be built from it directly. A song
    // made with liveSong alone is unknown to the store, which some tests use on purpose.
    Song add(Song song) {
        live.addSong(song);
        return song;
    }
    // GoogleTest builds a new fixture for each test, so clock, recorded calls and resume position
    // start afresh every time.
    LiveHarness live;
};

// Timeline: pause 0–3 s, wait for the user until the press at 5 s, spoken cue until its release at
// 6 s, count-in 6–8 s, song A 8–10 s, song B 10–12 s.
TEST_F(LiveSetlistPlaybackTest, WalksPauseManualVoiceCueCountInAndSongsToTheEnd) {
    const Song a = add(liveSong("A", 1));
    const Song b = add(liveSong("B", 1));
    live.play(setlistOf({setlistItem(a, {transitionStep(Step::pauseTimer, 3), transitionStep(Step::manual, 0),
                                         transitionStep(Step::audio, 0, voiceCue("Next up")),
                                         transitionStep(Step::countInBars, 1)}),
                         setlistItem(b)}));
    // Without the hold the test could not decide when the cue ends, and the count-in would not be
    // tied to the 6 s mark.
    live.engine.gate("playCue").hold();  // the spoken cue lasts until released

    live.press();
    EXPECT_TRUE(live.state().isPlaying()) << "a pause counts as playing";
    live.advanceTo(5s);
    EXPECT_TRUE(live.state().isWaitingForManualAdvance());
    EXPECT_FALSE(live.state().isPlaying());
    // While the manual step waits, the same button moves on to the next step instead of stopping.
    live.press();
    live.advanceTo(6s);
    live.engine.gate("playCue").release();  // the speech ends
    live.advanceTo(20s);

    EXPECT_EQ(live.messages(), (Rows{{0, "Pause: 00:03"},
                                     {1'000'000, "Pause: 00:02"},
                                     {2'000'000, "Pause: 00:01"},
                                     {3'000'000, "Press Play to continue"},
                                     {5'000'000, "Playing audio cue"},
                                     {6'000'000, "Count-in: 1 bar"},
                                     {8'000'000, "none"},
                                     {12'000'000, "Setlist complete"}}));
    EXPECT_EQ(live.calls({"playCue"}), (Rows{{5'000'000, "playCue voice Next up none 80"}}));
    // The count-in flows into song A on the grid: its downbeat sounds once, one
    // bar after the count-in bar began, in the same click run.
    EXPECT_EQ(live.calls({"playClick"}).size(), 4u + 4u + 4u);
    const auto downbeats = [&] {
        Rows rows;
        for (const auto &row : live.calls({"playClick"}))
            if (row.event.starts_with("playClick high")) rows.push_back(row);
        return rows;
    }();
    // Song B takes over on the grid once song A's last beat has ended.
    EXPECT_EQ(
        downbeats,
        (Rows{{6'000'000, "playClick high"}, {8'000'000, "playClick high"}, {10'000'000, "playClick high"}}));
    // One start covers the count-in together with song A, the other is song B. A third would mean
    // that the count-in no longer shares its click run with the song.
    EXPECT_EQ(live.transportStarts(), 2u);
    EXPECT_TRUE(live.state().canLeave()) << "the end message never holds the user";
    EXPECT_EQ(live.state().currentSongTitle(), std::nullopt);
}

// The count-in bar fills 0–2 s with four clicks. As no song follows, the beat at 2 s only marks
// the end of the bar, and the manual step takes over there.
TEST_F(LiveSetlistPlaybackTest, ACountInBeforeAnotherStepEndsSilentlyOnTheNextBar) {
    const Song a = add(liveSong("A", 1));
    live.play(
        setlistOf({setlistItem(a, {transitionStep(Step::countInBars, 1), transitionStep(Step::manual, 0)})}));
    live.press();
    live.advanceTo(3s);
    EXPECT_TRUE(live.state().isWaitingForManualAdvance());
    EXPECT_EQ(live.calls({"playClick"}).size(), 4u) << "the closing bar's downbeat stays silent";
}

// Song A is also given a count-in of two bars of its own, and that is skipped along with the
// setlist steps. What remains is two bars of four clicks, 0–2 s and 2–4 s, so the first message is
// the final one at 4 s.
TEST_F(LiveSetlistPlaybackTest, WithTransitionsOffTheSongsPlayBackToBackWithoutCountIn) {
    const Song a = add(liveSong("A", 1, 120, 2));
    const Song b = add(liveSong("B", 1));
    live.controller().setTransitionsEnabled(false);
    live.play(setlistOf(
        {setlistItem(a, {transitionStep(Step::countInBars, 2), transitionStep(Step::pauseTimer, 5)}),
         setlistItem(b, {transitionStep(Step::manual, 0), transitionStep(Step::audio, 0, voiceCue("B"))})}));
    live.press();
    // Read straight after the press: the song's first bar is already showing, with no count-in
    // ahead of it.
    EXPECT_EQ(live.state().barLabel(), "1");
    live.advanceTo(10s);
    EXPECT_EQ(live.calls({"playCue"}), Rows{});
    EXPECT_EQ(live.calls({"playClick"}).size(), 8u);
    EXPECT_EQ(live.messages(), (Rows{{4'000'000, "Setlist complete"}}));
}

// Songs A and B fill 0–4 s and the pause before C runs 4–6 s. Song indexes count from 1, so C is
// number 3. After Stop, the next press keeps that place but runs C's pause again from its full two
// seconds, rather than continuing inside the song.
TEST_F(LiveSetlistPlaybackTest, StopResumesAtTheStoppedSongsFirstStep) {
    const Song a = add(liveSong("A", 1));
    const Song b = add(liveSong("B", 1));
    const Song c = add(liveSong("C", 4));
    live.play(
        setlistOf({setlistItem(a), setlistItem(b), setlistItem(c, {transitionStep(Step::pauseTimer, 2)})}));
    live.press();
    live.advanceTo(6s);  // song C plays
    ASSERT_EQ(live.state().currentSongIndex(), 3);
    live.press();
    EXPECT_FALSE(live.state().isPlaying());
    live.press();
    EXPECT_EQ(live.state().transitionMessage(), "Pause: 00:02");
    EXPECT_EQ(live.state().currentSongIndex(), 3);
}

// Stopped halfway through a 3 s pause, then moved well past the moment it would have ended. A
// pause timer that survived the stop would start the song and show up as clicks.
TEST_F(LiveSetlistPlaybackTest, StopDuringAPauseNeverStartsTheNextSegment) {
    const Song a = add(liveSong("A", 1));
    live.play(setlistOf({setlistItem(a, {transitionStep(Step::pauseTimer, 3)})}));
    live.press();
    live.advanceTo(1500ms);
    live.press();
    live.advanceTo(10s);
    EXPECT_EQ(live.calls({"playClick"}), Rows{});
    EXPECT_FALSE(live.state().isPlaying());
    live.press();
    EXPECT_EQ(live.state().transitionMessage(), "Pause: 00:03") << "resumes with the song's first step";
}

// The stop lands between two songs, while the preparation for song B is still unfinished. When
// that preparation completes late, its result has to be dropped: no second transport start, no
// severe log record and no prepared voice left over.
TEST_F(LiveSetlistPlaybackTest, StopWhileTheNextSongPreparesKeepsItsPlaceQuietly) {
    const Song a = add(liveSong("A", 1));
    const Song b = add(withBackingTrack(liveSong("B", 1), "/b.wav"));
    live.play(setlistOf({setlistItem(a), setlistItem(b)}));
    LogCapture log;
    live.press();
    // Song A has no backing track, so the held call can only come from song B.
    live.engine.gate("prepareLinkedAudioPlayback").hold();
    live.advanceTo(2s);  // song A's last beat has ended; song B prepares
    ASSERT_EQ(live.engine.gate("prepareLinkedAudioPlayback").heldCount(), 1u);
    EXPECT_FALSE(live.state().canLeave());
    live.press();
    // Completes the preparation after the stop, which is the order under test.
    releaseAll(live.engine.gate("prepareLinkedAudioPlayback"));
    live.advanceTo(5s);
    EXPECT_EQ(live.transportStarts(), 1u);
    for (const auto &record : log.records())
        EXPECT_NE(record.level.value, zt::log::levels::Severe.value) << record.message;
    EXPECT_TRUE(live.engine.preparedVoices().empty());
    // The place moved on to song B before the stop, so playback resumes there and not at A.
    live.press();
    EXPECT_EQ(live.state().currentSongIndex(), 2);
}

// Advancing from a manual step has to load things before the first click. Until then the state is
// starting, a further press is ignored and leaving is blocked. The single transport start shows
// that the extra press neither cancelled nor doubled the start.
TEST_F(LiveSetlistPlaybackTest, AManualAdvanceShowsStartingUntilItsSongClicks) {
    const Song a = add(liveSong("A", 1));
    live.play(setlistOf({setlistItem(a, {transitionStep(Step::manual, 0)})}));
    live.press();
    ASSERT_TRUE(live.state().isWaitingForManualAdvance());
    live.engine.gate("loadClickSoundSet").hold();
    live.press();  // advances: song A starts preparing
    EXPECT_TRUE(live.state().isStarting());
    EXPECT_FALSE(live.state().canLeave());
    live.press();  // ignored
    releaseAll(live.engine.gate("loadClickSoundSet"));
    EXPECT_EQ(live.transportStarts(), 1u);
    EXPECT_TRUE(live.state().isPlaying());
    EXPECT_FALSE(live.state().isStarting());
}

// Each of the three setlists comes down to zero playable songs. Playing a single song afterwards
// in the same harness checks that no setlist state leaks: the song has to end without a message,
// where a setlist would show "Setlist complete".
TEST_F(LiveSetlistPlaybackTest, NothingToPlayNeverTrapsTheUserNorMakesTheNextSongASetlistSong) {
    const Song a = add(liveSong("A", 1));
    // Never added to the store, so the setlist refers to a song that cannot be found there.
    const Song gone = liveSong("gone", 1);
    for (const auto &[name, setlist] : std::vector<std::pair<std::string, Setlist>>{
             {"empty", setlistOf({})},
             {"all switched off", setlistOf({setlistItem(a, {}, false)})},
             {"only a deleted song", setlistOf({setlistItem(gone)})}}) {
        live.play(setlist);
        live.press();
        EXPECT_EQ(live.state().transitionMessage(), "No playable songs in setlist") << name;
        EXPECT_FALSE(live.state().isStarting()) << name;
        EXPECT_TRUE(live.state().canLeave()) << name;
        live.play(a);
        live.press();
        // Relative rather than advanceTo, because the clock keeps running across the loop's
        // passes.
        live.advance(3s);
        EXPECT_FALSE(live.state().isPlaying()) << name << ": a single song ends idle";
        EXPECT_TRUE(live.state().canLeave()) << name;
        EXPECT_EQ(live.state().transitionMessage(), std::nullopt) << name;
    }
}

// A and C are deleted, which leaves B and D: 0–2 s and 2–4 s, two transport starts and a total of
// 2. Skipping counts as normal, so nothing at warning level or above may be logged.
TEST_F(LiveSetlistPlaybackTest, ADeletedSongIsSkippedAndTheOthersPlay) {
    const Song a = add(liveSong("A", 1, 130));
    const Song b = add(liveSong("B", 1));
    const Song c = add(liveSong("C", 1));
    runTask(live.songs.deleteSong("A"));
    runTask(live.songs.deleteSong("C"));
    LogCapture log;
    live.play(
        setlistOf({setlistItem(a), setlistItem(b), setlistItem(c), setlistItem(add(liveSong("D", 1)))}));
    // Song A was given 130 BPM so that this check can tell whether the tempo comes from the
    // deleted first item or from song B.
    EXPECT_EQ(live.state().bpm(), 120) << "the first song that plays";
    live.press();
    EXPECT_EQ(live.state().currentSongTitle(), "Song B");
    EXPECT_EQ(live.state().totalSongs(), 2);
    live.advanceTo(5s);
    EXPECT_EQ(live.messages(), (Rows{{4'000'000, "Setlist complete"}}));
    EXPECT_EQ(live.transportStarts(), 2u);
    for (const auto &record : log.records())
        EXPECT_LT(record.level.value, zt::log::levels::Warning.value) << record.message;
}

TEST_F(LiveSetlistPlaybackTest, AFailedStartSaysWhy) {
    Song restored = liveSong("R", 1);
    // put stores the song alone, whereas the tests that need a playable song use addSong. The
    // start then fails while loading the beat map, and the text of that error reaches the screen.
    live.songs.put(restored);  // restored from a backup: no beat map yet
    live.play(setlistOf({setlistItem(restored)}));
    live.press();
    EXPECT_FALSE(live.state().isStarting());
    EXPECT_EQ(live.state().errorMessage(),
              "Could not start playback: Bad state: Beatmap not found for song: R");
}

// The tempos tell the songs apart: X1 to X5 run at 101 to 105 BPM and Y1 to Y5 at 111 to 115, so
// the shown BPM reveals which song is up before anything plays.
TEST_F(LiveSetlistPlaybackTest, TheResumePositionBelongsToItsSetlistAndPlayStartsWhatTheScreenShows) {
    std::vector<SetlistItem> xItems, yItems;
    for (int i = 1; i <= 5; ++i) {
        xItems.push_back(setlistItem(add(liveSong("X" + std::to_string(i), 1, 100 + i))));
        yItems.push_back(setlistItem(add(liveSong("Y" + std::to_string(i), 1, 110 + i))));
    }
    const Setlist x = setlistOf(xItems);
    // Given its own id, because the resume position follows the setlist's identity.
    const Setlist y({.id = "other", .title = "Y", .createdAt = DateTime{}, .items = yItems});
    const Song single = add(liveSong("S", 1, 90));
    // Bars at 101, 102 and 103 BPM last about 2.38, 2.35 and 2.33 s, together 7.06 s, and the
    // fourth ends near 9.37 s, so 8 s falls inside song 4. This holds only if X begins at song 1,
    // which is so at each call: X is new, its place was lost to another context, or it was last
    // stopped at X1.
    const auto stopAtSongFourOfX = [&] {
        live.play(x);
        live.press();
        live.advance(8s);  // bars of about 2.35 s: song 4 plays
        EXPECT_EQ(live.state().currentSongIndex(), 4);
        live.press();
    };

    struct Case {
        std::string opened;
        std::function<void()> openInBetween;
        // A reference, so the setlist has to outlive the table; both x and y are locals of the
        // test.
        const Setlist &next;
        std::string firstSong;
        std::int64_t firstBpm;
    };
    for (const auto &c : {Case{"another setlist", [&] { live.play(y); }, y, "Song Y1", 111},
                          Case{"a song", [&] { live.play(single); }, x, "Song X1", 101}}) {
        stopAtSongFourOfX();
        c.openInBetween();
        live.play(c.next);
        EXPECT_EQ(live.state().bpm(), c.firstBpm) << c.opened;
        // Before the first Play there is no current song to move from, so the jump must leave the
        // index empty and the coming start at song 1.
        live.controller().jumpToNextSetlistSong();
        EXPECT_EQ(live.state().currentSongIndex(), std::nullopt) << c.opened << ": nothing to browse yet";
        live.press();
        EXPECT_EQ(live.state().currentSongTitle(), c.firstSong) << c.opened;
        live.press();
    }

    stopAtSongFourOfX();
    // Built anew from the same items, so the place is recognised without the same object. Song,
    // index and tempo show at once, before Play, and Play then starts exactly that song.
    live.play(setlistOf(xItems));  // the same setlist, opened again
    EXPECT_EQ(live.state().currentSongTitle(), "Song X4");
    EXPECT_EQ(live.state().currentSongIndex(), 4);
    EXPECT_EQ(live.state().bpm(), 104);
    live.press();
    EXPECT_EQ(live.state().currentSongTitle(), "Song X4");
}

}  // namespace
}  // namespace zentrik
