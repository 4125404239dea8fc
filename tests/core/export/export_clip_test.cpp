/*
 * Checks the helpers that bring clips to stereo and to 44,100 Hz, and the clip and project values
 * they work on. The samples are short enough to work out by hand and are compared exactly. Where a
 * clip needs no change, or is cut to a view, the tests compare sample pointers, because sharing
 * the buffer without a copy is part of the behaviour.
 */
#include "core/export/export_clip_utils.h"
#include "core/export/resolved_export_project.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentrik {
namespace {

// Copies the samples into a vector so that whole clips can be compared and printed on failure.
std::vector<float> samplesOf(const ExportAudioClip &clip) {
    return {clip.samples().begin(), clip.samples().end()};
}

TEST(EnsureStereoTest, DoublesMonoAndKeepsStereo) {
    // An empty clip has nothing to double but must still change its channel count and keep its
    // rate.
    const ExportAudioClip empty({}, 22050, 1);
    const auto emptyStereo = ensureStereo(empty);
    EXPECT_EQ(emptyStereo.channelCount(), 2);
    EXPECT_EQ(emptyStereo.sampleRate(), 22050);
    EXPECT_TRUE(emptyStereo.samples().empty());

    const auto doubled = ensureStereo(ExportAudioClip({0.5f, -0.25f}, 48000, 1));
    // Every mono sample is written twice in a row, as left and right of one frame.
    EXPECT_EQ(samplesOf(doubled), (std::vector<float>{0.5f, 0.5f, -0.25f, -0.25f}));
    EXPECT_EQ(doubled.sampleRate(), 48000);

    const ExportAudioClip stereo({1.0f, 2.0f}, 44100, 2);
    // The same pointer means that stereo input is passed through without a copy.
    EXPECT_EQ(ensureStereo(stereo).samples().data(), stereo.samples().data());
}

TEST(EnsureStereoTest, RefusesOtherChannelCounts) {
    try {
        // Six floats in three channels are two whole frames, so the channel count is the one thing
        // to refuse.
        ensureStereo(ExportAudioClip(std::vector<float>(6, 0.0f), 44100, 3));
        FAIL();
    } catch (const InvalidArgumentError &error) {
        EXPECT_STREQ(error.what(),
                     "Invalid argument (channelCount): Only mono (1) clips can be converted to stereo.: 3");
    }
}

TEST(ResampleClipTest, Table) {
    // Output frames read the input at steps of the rate ratio: from 22,050 Hz they fall at 0, 0.5,
    // 1 and 1.5. The second lies halfway between 0 and 1 and gives 0.5; the fourth lies past the
    // last frame and repeats it. In the 48 kHz rows the count is one below the plain ratio: 480
    // frames give 440, not 441.
    const struct {
        std::string name;
        ExportAudioClip input;
        std::int64_t frames;
        std::vector<float> expected;  // checked when not empty
    } cases[] = {
        {"48 kHz stereo stays stereo", ExportAudioClip(std::vector<float>(960, 0.5f), 48000, 2), 440, {}},
        {"48,000 frames at 48 kHz give 44,099",
         ExportAudioClip(std::vector<float>(48000, 0.0f), 48000, 1),
         44099,
         {}},
        {"one frame at 22,050 Hz gives two equal frames",
         ExportAudioClip({0.75f}, 22050, 1),
         2,
         {0.75f, 0.75f}},
        {"0, 1, 0 at 88,200 Hz gives one frame", ExportAudioClip({0.0f, 1.0f, 0.0f}, 88200, 1), 1, {0.0f}},
        {"halfway between two frames", ExportAudioClip({0.0f, 1.0f}, 22050, 1), 4, {0.0f, 0.5f, 1.0f, 1.0f}},
        {"a trailing half frame is ignored",
         ExportAudioClip({0.0f, 0.0f, 1.0f, -1.0f, 9.0f}, 22050, 2),
         4,
         {0.0f, 0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.0f, -1.0f}},
    };
    for (const auto &[name, input, frames, expected] : cases) {
        SCOPED_TRACE(name);
        const auto output = resampleClip(input);
        EXPECT_EQ(output.sampleRate(), 44100);
        EXPECT_EQ(output.channelCount(), input.channelCount());
        EXPECT_EQ(output.frameCount(), frames);
        // Counts floats as well as frames, so that a leftover half frame in the output would be
        // noticed.
        EXPECT_EQ(output.samples().size(), static_cast<std::size_t>(frames * input.channelCount()));
        if (!expected.empty()) {
            EXPECT_EQ(samplesOf(output), expected);
        }
    }
}

TEST(ResampleClipTest, A44100HzClipComesBackUnchanged) {
    const ExportAudioClip mono({0.1f, 0.2f, 0.3f}, 44100, 1);
    const auto output = resampleClip(mono);
    // At the target rate no new buffer is made, and mono stays mono.
    EXPECT_EQ(output.samples().data(), mono.samples().data());
    EXPECT_EQ(output.channelCount(), 1);
}

TEST(ExportAudioClipTest, ViewsShareTheSamples) {
    const ExportAudioClip clip({1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}, 44100, 2);
    // Start and length count floats, not frames. Three floats in stereo hold one whole frame, so
    // the frame count is 1.
    const auto view = clip.view(2, 3);
    EXPECT_EQ(view.samples().data(), clip.samples().data() + 2);
    EXPECT_EQ(samplesOf(view), (std::vector<float>{3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(view.frameCount(), 1);
    // Floats 4 to 6 would need seven, and the clip has six.
    EXPECT_THROW(clip.view(4, 3), std::out_of_range);
}

TEST(ResolvedExportProjectTest, CopyWithKeepsWhatIsOmitted) {
    const ResolvedExportProject project(SongExportSource{"song-1"}, std::chrono::seconds(3), {},
                                        {"a warning"});
    const auto longer = project.copyWith({.duration = std::chrono::seconds(5)});
    EXPECT_EQ(longer.source(), ExportSource(SongExportSource{"song-1"}));
    EXPECT_EQ(longer.duration(), std::chrono::seconds(5));
    EXPECT_EQ(longer.warnings(), std::vector<std::string>{"a warning"});
    // An empty warning list that is given replaces the old one, unlike a list that is left out,
    // which keeps it.
    const auto withEvents = project.copyWith(
        {.audioEvents =
             std::vector{ExportAudioEvent(std::chrono::milliseconds(10), ExportAudioClip({}, 44100, 2), 0.5)},
         .warnings = std::vector<std::string>{}});
    EXPECT_EQ(withEvents.audioEvents().size(), 1u);
    EXPECT_TRUE(withEvents.warnings().empty());
    EXPECT_EQ(withEvents.duration(), std::chrono::seconds(3));
    // No format was passed anywhere, so these are the project's defaults.
    EXPECT_EQ(withEvents.format().sampleRate, 44100);
    EXPECT_EQ(withEvents.format().channelCount, 2);
}

}  // namespace
}  // namespace zentrik
