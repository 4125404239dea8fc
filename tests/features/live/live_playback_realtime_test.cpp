// Live playback through the real controller, transport, click engine and
// mixer on a paced null output that records, for every kind of device the
// program may meet: exact, running slow or fast, losing cycles in bursts.
// Every click lands on its grid frame in the stream the device played, the
// backing track's first sample on its downbeat's frame, nothing is placed
// late, and nothing sounds after a Stop.

#include "core/timing/song_fixtures.h"
#include "features/live/live_audio_rig.h"
#include "support/backing_track_marks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using namespace testing;

struct DeviceKind {
    const char *name;
    zt::mixer::NullOutputTiming timing;
};
void PrintTo(const DeviceKind &kind, std::ostream *out) {
    *out << kind.name;
}

const DeviceKind deviceKinds[] = {
    {"Exact", {}},
    {"HalfAPercentSlow", {.skewPpm = -5000.0}},
    {"TenPercentSlow", {.skewPpm = -100000.0}},
    {"HalfAPercentFast", {.skewPpm = 5000.0}},
    {"LosingTwoPercentOfItsCycles", {.lostCycleShare = 0.02}},
    {"LosingTenPercentOfItsCycles", {.lostCycleShare = 0.10}},
};

class LivePlaybackRealtimeTest : public ::testing::TestWithParam<DeviceKind> {
protected:
    void SetUp() override { writeMarkedBackingTrack(track, 12); }

    Song withTrack(const Song &song) const {
        return song.copyWith({.linkedAudio = LinkedAudioFile({.filePath = track,
                                                              .displayName = "track",
                                                              .offsetMillis = 0,
                                                              .volumePercent = 100,
                                                              .playInLiveMode = true})});
    }
    static void expectOnTheGrid(const LiveTimingResult &result) {
        EXPECT_GT(result.expected, 0u);
        EXPECT_EQ(result.found, result.expected);
        EXPECT_LE(result.errorFrames.max, 1.0) << "frames from the grid";
        EXPECT_EQ(result.doubled, 0u);
        EXPECT_EQ(result.lateStarts, 0u);
    }

    QTemporaryDir folder;
    const std::string track = folder.filePath("track.wav").toStdString();
};

TEST_P(LivePlaybackRealtimeTest, ASongWithATempoChangeALoopWithAnEndingAndATrackPlaysOnItsFrames) {
    LiveAudioRig rig(12, GetParam().timing);
    // Two bars of 4/4 at 200, then 3/4 at 240 with bars 3..4 played twice,
    // the second pass ending on a bar of its own, and eighths in bar 5.
    const Song song = withTrack(plainSong(5).copyWith(
        {.startBpm = 200,
         .tempoChanges = std::vector{tempoChange("t", 3, 240, 3, 4)},
         .loops = std::vector{loop("l", 3, 4, 1, {ending("e", 2, 1)})},
         .beatPatterns = std::vector{pattern("p", 5, {AccentLevel::high}, Subdivision::two)}}));
    rig.addSong(song);
    rig.play(makeSongViewContext(song), 10s);

    const auto result = rig.analyse(0);
    expectOnTheGrid(result);
    ASSERT_TRUE(result.trackOffset);
    EXPECT_LE(std::abs(*result.trackOffset), 1.0) << "the track's first sample on the downbeat's frame";
}

TEST_P(LivePlaybackRealtimeTest, ASetlistCountsIntoItsSongOnOneGridAndNothingSoundsAfterItsEnd) {
    LiveAudioRig rig(10, GetParam().timing);
    const Song song = withTrack(plainSong(2).copyWith({.startBpm = 200}));
    rig.addSong(song);
    const Setlist setlist(
        {.id = "l",
         .title = "Gig",
         .createdAt = DateTime{},
         .items = {
             SetlistItem({.id = "i",
                          .songId = song.id(),
                          .songTitle = "Song",
                          .playbackEnabled = true,
                          .playAttachedAudio = true,
                          .transitionSteps = {SetlistTransitionStep(
                              {.id = "c", .type = SetlistTransitionStepType::countInBars, .value = 1})}})}});
    rig.play(makeSetlistViewContext(setlist), 8s);

    EXPECT_EQ(rig.messages().back(), "Setlist complete");
    const auto result = rig.analyse(4);
    expectOnTheGrid(result);
    EXPECT_EQ(result.expected, 12u) << "one count-in bar and two song bars";
    ASSERT_TRUE(result.trackOffset);
    EXPECT_LE(std::abs(*result.trackOffset), 1.0);
    EXPECT_EQ(result.soundsAfterStop, 0u) << "the track ends with the setlist";
}

TEST_P(LivePlaybackRealtimeTest, IntervalStepsLandOnTheirGridAndNothingSoundsAfterStop) {
    LiveAudioRig rig(10, GetParam().timing);
    // The signal sounds when the 1 s timer notices an interval's end, off the
    // grid: silent here, so that it masks no click.
    rig.mixer.cue = 0.0;
    rig.metronome.state = rig.metronome.state.copyWith(
        {.bpm = 200,
         .intervalSettings = IntervalSettings({.interval = 1500ms, .bpmStepEnabled = true, .bpmStep = 40})});
    rig.play(metronomeViewContext(), 10s, 5500ms);

    std::set<std::int64_t> tempos;
    for (const auto &pulse : rig.pulses()) tempos.insert(pulse.bpm);
    EXPECT_EQ(tempos, (std::set<std::int64_t>{200, 240, 280}));
    const auto result = rig.analyse();
    expectOnTheGrid(result);
    EXPECT_EQ(result.soundsAfterStop, 0u);
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, LivePlaybackRealtimeTest, ::testing::ValuesIn(deviceKinds),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentrik
