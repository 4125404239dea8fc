/*
 * Checks the value types and small functions beneath the live screen without a harness: state
 * copies, message texts, volumes, the view context and event lookup. Most are pure functions, so a
 * test builds its input and compares the result directly. The exception is the context notifier,
 * whose signal is counted with QSignalSpy. Event tests build a real beat map from a song first,
 * because the lookup works on that and not on the song.
 */
#include "core/timing/song_fixtures.h"
#include "core/timing/song_playback_beatmap.h"
#include "features/live/live_event.h"
#include "features/live/live_messages.h"
#include "features/live/live_screen_state.h"
#include "features/live/live_view_context.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using namespace testing;

// An omitted field means "keep", so an empty optional cannot also mean "remove". Removal needs its
// own flag, and the flag wins when a new value is passed along with it.
TEST(LiveScreenStateTest, ClearFlagsWinAndOmittedValuesKeepTheOldOnes) {
    const auto labelled =
        LiveScreenState::initial().copyWith({.barLabel = "5.2", .transitionMessage = "Count-in: 2 bars"});
    EXPECT_EQ(
        labelled.copyWith({.transitionMessage = "x", .clearTransitionMessage = true}).transitionMessage(),
        std::nullopt);
    EXPECT_EQ(labelled.copyWith({}).barLabel(), "5.2");
    EXPECT_EQ(labelled.copyWith({.clearBarLabel = true}).barLabel(), std::nullopt);
    EXPECT_EQ(LiveScreenState::initial().bpm(), 120);
    EXPECT_EQ(LiveScreenState::initial().pulseCount(), 1);
}

// Pauses count minutes without hours, so 6000 s reads 100:00. Cue volumes are whole percentages:
// 75 × 0.8 is 60, while 75 × 1.5 is 112.5 and stops at 100.
TEST(LiveMessagesTest, CountInPauseAndVolumes) {
    EXPECT_EQ(countInTransitionMessage(1), "Count-in: 1 bar");
    EXPECT_EQ(countInTransitionMessage(4), "Count-in: 4 bars");
    EXPECT_EQ(formatPauseCountdown(65), "Pause: 01:05");
    EXPECT_EQ(formatPauseCountdown(6000), "Pause: 100:00");
    EXPECT_EQ(formatPauseCountdown(0), "Pause: 00:00");

    const AudioCue cue({.type = AudioCueType::highPulse, .volumePercent = 75});
    EXPECT_EQ(scaledAudioCue(cue, 0.8).volumePercent(), 60);
    EXPECT_EQ(scaledAudioCue(cue, 1.5).volumePercent(), 100);

    struct Case {
        std::int64_t filePercent;
        double songFactor;
        double volume;
    };
    // Track volumes are fractions from 0 to 1 instead: the percentage divided by 100, times the
    // song factor, limited to 1.
    for (const auto &[filePercent, songFactor, volume] :
         {Case{50, 0.8, 0.4}, Case{100, 1.5, 1.0}, Case{100, 0.0, 0.0}, Case{80, 1.0, 0.8}}) {
        const LinkedAudioFile file({.filePath = "/a.wav",
                                    .displayName = "a",
                                    .offsetMillis = 0,
                                    .volumePercent = filePercent,
                                    .playInLiveMode = true});
        EXPECT_DOUBLE_EQ(linkedAudioPlaybackVolume(file, songFactor), volume)
            << filePercent << " x " << songFactor;
    }
}

// Setting the metronome again emits nothing, while two contexts made from the same song emit
// twice. Opening a song again is therefore a change that listeners hear about.
TEST(LiveViewContextTest, MetronomeIsTheSameContextAndEverySongContextIsNew) {
    LiveViewContextNotifier notifier;
    QSignalSpy changes(&notifier, &LiveViewContextNotifier::changed);
    EXPECT_TRUE(std::holds_alternative<MetronomeViewContext>(*notifier.value()));
    notifier.setValue(metronomeViewContext());
    EXPECT_EQ(changes.count(), 0);
    const Song song = plainSong(4);
    notifier.setValue(makeSongViewContext(song));
    notifier.setValue(makeSongViewContext(song));
    EXPECT_EQ(changes.count(), 2);
}

// The tempo change sits at bar 5 and the marker at bar 9. Bar 7 has no event of its own, so it
// looks back to 5 and ahead to 9. Bar 11 looks back to 9 and finds nothing ahead, and bar 1 has
// nothing behind it.
TEST(LiveEventsTest, CurrentIsTheLastBarWithEventsAndNextTheFirstAfter) {
    const Song song = plainSong(12).copyWith({.tempoChanges = std::vector{tempoChange("t", 5, 90, 3, 4)},
                                              .songEvents = std::vector{marker("m", 9, "Chorus")}});
    const SongBeatmap beatmap = SongPlaybackBeatmapBuilder().build(song);

    const auto atSeven = resolveSongPlaybackEvents(beatmap, 7);
    // Has to hold before element 0 is read below.
    ASSERT_EQ(atSeven.current.size(), 1u);
    EXPECT_EQ(atSeven.current[0], LiveEvent("5", TempoChangeEvent{90, 3, 4}));
    ASSERT_EQ(atSeven.next.size(), 1u);
    EXPECT_EQ(atSeven.next[0], LiveEvent("9", SongMarkerEvent{"Chorus"}));

    const auto afterLast = resolveSongPlaybackEvents(beatmap, 11);
    EXPECT_EQ(afterLast.current, (LiveEvents{LiveEvent("9", SongMarkerEvent{"Chorus"})}));
    EXPECT_TRUE(afterLast.next.empty());
    EXPECT_EQ(currentSongPlaybackEvents(beatmap, 99), afterLast.current) << "past the end reads the last bar";
    EXPECT_TRUE(resolveSongPlaybackEvents(beatmap, 1).current.empty());
}

// The next step is simply the current tempo plus bpmStep: 120 + 4 gives 124 and 319 + 4 gives 323,
// with no upper limit applied. The event has no bar label. With stepping switched off, or without
// interval settings, both lists are empty.
TEST(LiveEventsTest, MetronomeShowsTheNextIntervalStepUnclamped) {
    const LiveMetronomeEventResolver resolver;
    const IntervalSettings stepping(
        {.interval = std::chrono::seconds(10), .bpmStepEnabled = true, .bpmStep = 4});
    const IntervalSettings still(
        {.interval = std::chrono::seconds(10), .bpmStepEnabled = false, .bpmStep = 4});
    EXPECT_EQ(resolver.resolve(120, stepping),
              (LiveEventPair{{}, {LiveEvent(std::nullopt, IntervalStepEvent{124})}}));
    EXPECT_EQ(resolver.resolve(319, stepping).next[0], LiveEvent(std::nullopt, IntervalStepEvent{323}));
    EXPECT_EQ(resolver.resolve(120, still), LiveEventPair{});
    EXPECT_EQ(resolver.resolve(120, std::nullopt), LiveEventPair{});
}

}  // namespace
}  // namespace zentrik
