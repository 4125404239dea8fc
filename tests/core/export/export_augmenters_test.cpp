/*
 * Checks three augmenters, each of which takes a resolved export project and returns it with more
 * audio events or warnings. The click and cue tests build a small song, turn it into a beatmap
 * with the playback builder and compare the events' offsets, gains and samples with times worked
 * out by hand. The linked audio tests hand over a file description and compare the resulting clip
 * with the one the fake loader holds. The fake loaders live in the fixtures and record their
 * calls, so a test can also tell what was read and what was not.
 */
#include "core/export/audio_cue_export_augmenter.h"
#include "core/export/click_track_export_augmenter.h"
#include "core/export/export_project_source_resolver.h"
#include "core/export/linked_audio_export_augmenter.h"
#include "core/timing/song_fixtures.h"
#include "core/timing/song_playback_beatmap.h"
#include "support/export_fakes.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using namespace std::chrono_literals;
using testing::constantClip;
using testing::FakeClickLoader;
using testing::FakeLinkedLoader;
using testing::runTask;
using testing::variantOf;

// One-letter names keep the expected click sequences readable as a row, such as H, S, N, S for two
// beats with one pulse after each.
constexpr auto H = ClickSoundVariant::accentHigh;
constexpr auto L = ClickSoundVariant::accentLow;
constexpr auto N = ClickSoundVariant::normal;
constexpr auto S = ClickSoundVariant::subdivision;

// A 10 s project without events, so whatever events a test finds afterwards came from the
// augmenter. Warnings can be put in beforehand to see whether they survive.
ResolvedExportProject emptyProject(std::vector<std::string> warnings = {}) {
    return {SongExportSource{"song"}, microseconds(10'000'000), {}, std::move(warnings)};
}

// A one-bar song: `beats`/4 at `bpm`, with the bar's accents and subdivision.
SongBeatmap oneBar(std::int64_t bpm, std::int64_t beats, std::vector<AccentLevel> accents,
                   Subdivision subdivision) {
    // The single pattern covers the one bar, so its accents and subdivision decide every click. An
    // empty accent list is passed on as it is, since the default accents are tested too.
    const Song song = testing::plainSong(1).copyWith(
        {.startBpm = bpm,
         .beatsPerBar = beats,
         .beatPatterns = std::vector{testing::pattern("p", 1, std::move(accents), subdivision)}});
    return SongPlaybackBeatmapBuilder().build(song);
}

// Keeps the order of the events, so a comparison with a list of offsets also checks the order in
// which the augmenter appended them.
std::vector<microseconds> offsetsOf(const ResolvedExportProject &project) {
    std::vector<microseconds> offsets;
    for (const auto &event : project.audioEvents()) offsets.push_back(event.timelineOffset());
    return offsets;
}

// Works on click events only: `variantOf` finds the variant from the event, which relies on the
// clips the fake loader hands out.
std::vector<ClickSoundVariant> variantsOf(const ResolvedExportProject &project) {
    std::vector<ClickSoundVariant> variants;
    for (const auto &event : project.audioEvents()) variants.push_back(variantOf(event));
    return variants;
}

class ClickTrackExportAugmenterTest : public ::testing::Test {
protected:
    // Each call makes a new augmenter on the fixture's loader. Calls recorded by the loader
    // therefore add up over a test, and settings such as its sample rate must be changed before
    // calling.
    ResolvedExportProject augment(const SongBeatmap &beatmap, ResolvedExportProject project = emptyProject(),
                                  double gain = 1.0, microseconds offset = {}) {
        return runTask(ClickTrackExportAugmenter(loader).augment(beatmap, ClickSoundSet::hype,
                                                                 std::move(project), gain, offset));
    }

    // Declared in the fixture and not in `augment`, so that tests can set its sample rate first
    // and read its recorded calls later.
    FakeClickLoader loader;
};

TEST_F(ClickTrackExportAugmenterTest, ClicksEveryBeatAndPulse) {
    const auto project = augment(
        oneBar(120, 4, {AccentLevel::high, AccentLevel::normal, AccentLevel::normal, AccentLevel::normal},
               Subdivision::two),
        emptyProject(), 0.7);
    // At 120 BPM a beat lasts 500 ms and two pulses split it into 250 ms steps, so four beats give
    // eight clicks from 0 to 1750 ms.
    std::vector<microseconds> expected;
    for (int i = 0; i < 8; ++i) expected.push_back(milliseconds(250 * i));
    EXPECT_EQ(offsetsOf(project), expected);
    // The pulse that falls on a beat takes the beat's accent; the one between two beats takes the
    // subdivision sample.
    EXPECT_EQ(variantsOf(project), (std::vector{H, S, N, S, N, S, N, S}));
    for (const auto &event : project.audioEvents()) EXPECT_EQ(event.gain(), 0.7);
    // The four samples of the set, once each, in variant order.
    EXPECT_EQ(loader.calls,
              (std::vector<std::pair<ClickSoundSet, ClickSoundVariant>>{{ClickSoundSet::hype, H},
                                                                        {ClickSoundSet::hype, L},
                                                                        {ClickSoundSet::hype, N},
                                                                        {ClickSoundSet::hype, S}}));
}

TEST_F(ClickTrackExportAugmenterTest, PulsesAreRoundedWithinTheirBeatAndBeatsKeepTheirLength) {
    // A beat of 500,000 µs split in seven gives 71,428.57 µs, rounded to 71,429 before it is
    // multiplied. The sixth step is then 6 × 71,429 = 428,574 µs, where rounding the product
    // instead would give 428,571.
    const auto project = augment(oneBar(120, 2, {}, Subdivision::seven));
    const auto offsets = offsetsOf(project);
    // Stops the test on a wrong count, because the lines below index up to element 13.
    ASSERT_EQ(offsets.size(), 14u);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(offsets[k], microseconds(71429 * k));
    // The second beat starts from the exact beat length. Carrying on with rounded pulses would put
    // it at 7 × 71,429 = 500,003 µs, and the error would grow with each beat.
    EXPECT_EQ(offsets[7], microseconds(500'000));
    EXPECT_EQ(offsets[13], microseconds(500'000 + 428'574));
}

TEST_F(ClickTrackExportAugmenterTest, AccentPatternsChooseTheSample) {
    using A = AccentLevel;
    // Three beats at 60 BPM, so beats fall on whole seconds. Beats beyond a short pattern sound
    // normal, an empty pattern accents the first beat, and a muted beat drops its click without
    // moving the later ones. In the last row the high accent belongs to a fourth beat the bar does
    // not have, so it is not heard.
    const struct {
        const char *label;
        std::vector<AccentLevel> accents;
        std::vector<ClickSoundVariant> variants;
        std::vector<microseconds> offsets;
    } cases[] = {
        {"shorter than the bar", {A::low}, {L, N, N}, {0s, 1s, 2s}},
        {"empty", {}, {H, N, N}, {0s, 1s, 2s}},
        {"muted beat", {A::normal, A::mute, A::high}, {N, H}, {0s, 2s}},
        {"longer than the bar", {A::low, A::low, A::low, A::high}, {L, L, L}, {0s, 1s, 2s}},
    };
    for (const auto &c : cases) {
        // Names the case in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.label);
        const auto project = augment(oneBar(60, 3, c.accents, Subdivision::one));
        EXPECT_EQ(variantsOf(project), c.variants);
        EXPECT_EQ(offsetsOf(project), c.offsets);
    }
}

TEST_F(ClickTrackExportAugmenterTest, AMutedBeatSilencesItsPulsesToo) {
    // Beats last 1 s and pulses 333,333 µs after rounding. The muted first beat also loses its
    // pulses at a third and two thirds of a second. In the second beat the last pulse lies at 1 s
    // + 2 × 333,333 µs, so it ends in 666 and not 667.
    const auto project = augment(oneBar(60, 2, {AccentLevel::mute, AccentLevel::normal}, Subdivision::three));
    EXPECT_EQ(variantsOf(project), (std::vector{N, S, S}));
    EXPECT_EQ(offsetsOf(project),
              (std::vector<microseconds>{1s, microseconds(1'333'333), microseconds(1'666'666)}));
}

TEST_F(ClickTrackExportAugmenterTest, AppendsAfterTheProjectsEventsAtTheTimelineOffset) {
    // The value 0.9 marks this clip, so it can be recognised again among the events of the result.
    const ExportAudioEvent earlier(0s, constantClip(1, 0.9f), 1.0);
    const auto project = augment(oneBar(60, 2, {}, Subdivision::one),
                                 emptyProject().copyWith({.audioEvents = std::vector{earlier}}), 1.0, 5s);
    // The 5 s offset moves the new clicks from 0 s and 1 s to 5 s and 6 s. It leaves the event
    // that was already in the project at 0 s.
    EXPECT_EQ(offsetsOf(project), (std::vector<microseconds>{0s, 5s, 6s}));
    EXPECT_EQ(project.audioEvents()[0].clip().samples()[0], 0.9f);
}

TEST_F(ClickTrackExportAugmenterTest, ResamplesTheSamplesToTheMixRate) {
    // Must be set before `augment`, which is when the samples are loaded.
    loader.sampleRate = 22050;
    const auto project = augment(oneBar(60, 1, {}, Subdivision::one));
    ASSERT_EQ(project.audioEvents().size(), 1u);
    EXPECT_EQ(project.audioEvents()[0].clip().sampleRate(), 44100);
    // Four frames at 44,100 Hz last as long as two at 22,050 Hz, so the click keeps its duration
    // and pitch.
    EXPECT_EQ(project.audioEvents()[0].clip().frameCount(), 4);
}

TEST_F(ClickTrackExportAugmenterTest, LogsTheFirstAndLastOffsets) {
    // The song is one bar at 60 BPM, so the number of beats is the number of clicks and they lie
    // 1000 ms apart. One click logs nothing, ten log the first five offsets, and with eleven the
    // last three are added.
    const struct {
        std::int64_t beats;
        std::vector<std::string> messages;
    } cases[] = {
        {1, {}},
        {10, {"Generated 10 click events. First offsets: [0ms, 1000ms, 2000ms, 3000ms, 4000ms]"}},
        {11,
         {"Generated 11 click events. First offsets: [0ms, 1000ms, 2000ms, 3000ms, 4000ms], last offsets: "
          "[8000ms, 9000ms, 10000ms]"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.beats);
        // Made anew for each case and before the export step runs, so that it holds the messages
        // of this case alone.
        const testing::LogCapture capture;
        augment(oneBar(60, c.beats, {}, Subdivision::one));
        EXPECT_EQ(testing::messagesOf(capture, "ClickTrackExportAugmenter"), c.messages);
    }
}

TEST(ClickTrackExportAugmenterFallbackTest, WithoutAClickLoaderTheClickTrackFails) {
    // Stands in for a build without click samples: the failure has to come from the loader itself,
    // as the augmenter is given a valid song and project.
    const UnsupportedClickSoundClipLoader refusing;
    try {
        runTask(ClickTrackExportAugmenter(refusing).augment(oneBar(60, 1, {}, Subdivision::one),
                                                            ClickSoundSet::tock, emptyProject(), 1.0));
        // Reached only if nothing was thrown, which would otherwise let the test pass without
        // checking the message.
        FAIL();
    } catch (const UnsupportedError &error) {
        EXPECT_EQ(error.message(),
                  "A click sound clip loader must be provided when export includes click track.");
    }
}

// Full volume by default, so the gain of an event equals the factor handed to the augmenter unless
// a test sets another volume.
AudioCue cue(AudioCueType type, std::int64_t volume = 100) {
    return AudioCue({.type = type, .volumePercent = volume});
}

// With zero bars before, the cue sounds at the start of the event's own bar, which keeps the
// expected times simple.
SongEvent cueEvent(std::string id, std::int64_t bar, AudioCue audioCue) {
    return SongEvent({.id = std::move(id),
                      .barIndex = bar,
                      .label = "x",
                      .audioCue = std::move(audioCue),
                      .audioCueBarsBefore = 0});
}

// 120 BPM 4/4: bars of 2 s.
SongBeatmap cuedSong(std::vector<SongEvent> events) {
    // Four bars are enough for the cues in bars 1 to 3 that the tests place.
    return SongPlaybackBeatmapBuilder().build(
        testing::plainSong(4).copyWith({.startBpm = 120, .songEvents = std::move(events)}));
}

ResolvedExportProject augmentCues(const SongBeatmap &beatmap, ResolvedExportProject project = emptyProject(),
                                  double factor = 1.0, microseconds offset = {}) {
    // The augmenter takes no loader: the tones do not come from a file or a fake, so the tests
    // compare their format and sharing, not their sample values.
    return runTask(AudioCueExportAugmenter().augment(beatmap, std::move(project), factor, offset));
}

TEST(AudioCueExportAugmenterTest, PlacesTonesAtTheirBarsWithTheCueGain) {
    // Bars count from 1, so bar 2 starts at 2 s and bar 3 at 4 s; the timeline offset of 1 s makes
    // that 3 s and 5 s. Two different cues in the same bar both stay, in the order of the song's
    // events.
    const auto project = augmentCues(cuedSong({cueEvent("a", 2, cue(AudioCueType::highPulse)),
                                               cueEvent("b", 3, cue(AudioCueType::highPulse)),
                                               cueEvent("c", 3, cue(AudioCueType::lowPulse, 50))}),
                                     emptyProject(), 0.8, 1s);
    EXPECT_EQ(offsetsOf(project), (std::vector<microseconds>{3s, 5s, 5s}));
    const auto &events = project.audioEvents();
    EXPECT_EQ(events[0].gain(), 0.8);
    // The cue's own volume scales the overall factor: half of 0.8 gives 0.4.
    EXPECT_EQ(events[2].gain(), 50 / 100.0 * 0.8);
    // The tones must already have the mix's rate and channel count.
    for (const auto &event : events) {
        EXPECT_EQ(event.clip().sampleRate(), 44100);
        EXPECT_EQ(event.clip().channelCount(), 2);
    }
    // One tone per type, shared by its events.
    EXPECT_EQ(events[0].clip().samples().data(), events[1].clip().samples().data());
    // Different types must not share a tone. Comparing the sample pointers shows this, and the
    // sharing above, without looking at the sound.
    EXPECT_NE(events[0].clip().samples().data(), events[2].clip().samples().data());
    EXPECT_TRUE(project.warnings().empty());
}

TEST(AudioCueExportAugmenterTest, SkipsVoiceCuesSilentlyAndCustomFilesWithOneWarning) {
    const std::string customWarning = "Custom file cues cannot be exported and will be skipped.";
    // Each project starts with the warning "earlier", so the expected lists also show that
    // existing warnings are kept in front. Two custom files still add a single warning, while a
    // voice cue adds none here.
    const struct {
        const char *label;
        std::vector<SongEvent> events;
        std::vector<std::string> warnings;
    } cases[] = {
        {"voice", {cueEvent("v", 1, cue(AudioCueType::voice))}, {"earlier"}},
        {"two custom files",
         {cueEvent("c1", 1, cue(AudioCueType::customFile)), cueEvent("c2", 2, cue(AudioCueType::customFile))},
         {"earlier", customWarning}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto project = augmentCues(cuedSong(c.events), emptyProject({"earlier"}));
        // Neither kind of cue may leave an event behind, not even a silent one.
        EXPECT_TRUE(project.audioEvents().empty());
        EXPECT_EQ(project.warnings(), c.warnings);
    }
    // A warning already there is not repeated.
    const auto again = augmentCues(cuedSong({cueEvent("c", 1, cue(AudioCueType::customFile))}),
                                   emptyProject({customWarning, "earlier"}));
    // The order is unchanged as well: the known warning is not moved to the end.
    EXPECT_EQ(again.warnings(), (std::vector<std::string>{customWarning, "earlier"}));
}

// The path is just a name that the fake loader records; the sound comes from the loader's `clip`.
LinkedAudioFile linkedFile(std::int64_t offsetMillis = 0, std::int64_t volume = 100) {
    return LinkedAudioFile({.filePath = "/music/track.wav",
                            .displayName = "track.wav",
                            .offsetMillis = offsetMillis,
                            .volumePercent = volume,
                            .playInLiveMode = true});
}

class LinkedAudioExportAugmenterTest : public ::testing::Test {
protected:
    // One second of stereo sound at 44,100 Hz, so a time in seconds converts directly: 0.5 s is
    // frame 22,050.
    LinkedAudioExportAugmenterTest() { loader.clip = constantClip(44100, 0.5f); }

    // Without a maximum duration the clip runs to its end. The offset given here is the place on
    // the export timeline, whereas the file's own `offsetMillis` says where in the recording to
    // begin.
    ResolvedExportProject augment(std::optional<LinkedAudioFile> file,
                                  std::optional<microseconds> maxDuration = std::nullopt,
                                  microseconds offset = {}) {
        return runTask(
            LinkedAudioExportAugmenter(loader).augment(std::move(file), maxDuration, emptyProject(), offset));
    }

    FakeLinkedLoader loader;
};

TEST_F(LinkedAudioExportAugmenterTest, NoFileAddsNothing) {
    EXPECT_TRUE(augment(std::nullopt).audioEvents().empty());
    // The loader must not be asked at all when the song has no linked file.
    EXPECT_TRUE(loader.loaded.empty());
}

TEST_F(LinkedAudioExportAugmenterTest, AddsTheFileAtItsVolumeAndOffset) {
    // A volume of 50 percent becomes a gain of 0.5 on the event; the samples themselves are not
    // scaled.
    const auto project = augment(linkedFile(0, 50), std::nullopt, 4s);
    ASSERT_EQ(project.audioEvents().size(), 1u);
    const auto &event = project.audioEvents()[0];
    EXPECT_EQ(event.timelineOffset(), 4s);
    EXPECT_EQ(event.gain(), 0.5);
    EXPECT_EQ(event.clip().frameCount(), 44100);
    EXPECT_EQ(loader.loaded, std::vector<std::string>{"/music/track.wav"});
}

TEST_F(LinkedAudioExportAugmenterTest, SeeksAndCutsWithoutCopying) {
    // Frames are milliseconds × 44.1, so 250 ms is frame 11,025 and 100 ms are 4,410 frames.
    // Seeking stops at the end of the clip, even for the largest 64-bit offset, whose conversion
    // to frames must not overflow. A zero or negative maximum gives an empty clip and not an
    // error.
    const struct {
        const char *label;
        std::int64_t offsetMillis;
        std::optional<microseconds> maxDuration;
        std::int64_t firstFrame;
        std::int64_t frames;
    } cases[] = {
        {"offset", 500, std::nullopt, 22050, 22050},
        {"offset past the end", 1500, std::nullopt, 44100, 0},
        {"absurd offset", std::numeric_limits<std::int64_t>::max(), std::nullopt, 44100, 0},
        {"maximum", 0, microseconds(250'000), 0, 11025},
        {"offset and maximum", 250, microseconds(100'000), 11025, 4410},
        {"maximum past the end", 0, 2s, 0, 44100},
        {"zero maximum", 0, 0s, 0, 0},
        {"negative maximum", 0, microseconds(-1), 0, 0},
    };
    // The loader's clip stays in the fixture during the loop, so this pointer remains valid for
    // every case.
    const float *start = loader.clip.samples().data();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto project = augment(linkedFile(c.offsetMillis), c.maxDuration);
        // `at` throws if there is no event, so an empty clip must still arrive as an event.
        const auto &clip = project.audioEvents().at(0).clip();
        EXPECT_EQ(clip.frameCount(), c.frames);
        EXPECT_EQ(clip.sampleRate(), 44100);
        EXPECT_EQ(clip.channelCount(), 2);
        if (c.frames > 0) {
            // Two floats make a frame, so frame 11,025 begins 22,050 floats after the start. A
            // pointer into the loader's own samples proves that the cut is a view. Empty clips are
            // left out, as they have no first sample to compare.
            EXPECT_EQ(clip.samples().data(), start + 2 * c.firstFrame);
        }
    }
}

TEST_F(LinkedAudioExportAugmenterTest, RefusesAVolumeOutsideZeroToHundredBeforeReading) {
    // The nearest values outside the range on either side.
    for (const std::int64_t volume : {101, -1}) {
        SCOPED_TRACE(volume);
        try {
            augment(linkedFile(0, volume));
            FAIL();
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(error.name(), "linkedAudioFile.volumePercent");
            EXPECT_EQ(error.valueText(), std::to_string(volume));
            EXPECT_EQ(error.message(), "Linked audio export volume must stay within 0–100 percent.");
        }
    }
    // Both refusals came before any file was read.
    EXPECT_TRUE(loader.loaded.empty());
}

}  // namespace
}  // namespace zentrik
