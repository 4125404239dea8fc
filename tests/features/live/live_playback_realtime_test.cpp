// A short setlist through the real controller, transport, click engine and
// mixer on the paced null output: every pulse the screen showed sounds once,
// on its grid, and the setlist completes.

#include "core/timing/song_fixtures.h"
#include "features/live/live_audio_rig.h"
#include "support/backing_track_marks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using namespace testing;

TEST(LivePlaybackRealtimeTest, ASetlistCountsInAndPlaysItsSongsOnTheGridThroughTheMixer) {
    QTemporaryDir folder;
    const auto track = folder.filePath("track.wav").toStdString();
    writeMarkedBackingTrack(track, 4);

    LiveAudioRig rig(12);
    auto songFields = plainSong(2).copyWith({.startBpm = 200}).fields();
    songFields.linkedAudio = LinkedAudioFile({.filePath = track,
                                              .displayName = "t",
                                              .offsetMillis = 0,
                                              .volumePercent = 100,
                                              .playInLiveMode = true});
    const Song song(songFields);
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
    ASSERT_EQ(rig.pulses().size(), 12u) << "one count-in bar and two song bars";
    const auto result = rig.analyse(4);
    EXPECT_EQ(result.found, result.expected);
    EXPECT_EQ(result.doubled, 0u);
    // Generous for a shared machine; the benchmark measures the real figures.
    EXPECT_LT(result.errorFrames.max, 0.005 * recordingRate);
    ASSERT_TRUE(result.trackOffset);
    EXPECT_LT(std::abs(*result.trackOffset), 0.005 * recordingRate);
}

}  // namespace
}  // namespace zentrik
