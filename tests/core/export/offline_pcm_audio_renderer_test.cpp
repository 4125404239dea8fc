#include "core/export/offline_pcm_audio_renderer.h"

#include "core/errors.h"

#include "support/export_fakes.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zentrik {
namespace {

using std::chrono::microseconds;
using zentrik::testing::constantClip;
using zentrik::testing::runTask;

// One frame at 44.1 kHz is 22.68 µs: 23 µs lands on frame 1.
constexpr microseconds kFrame{23};

ResolvedExportProject project(microseconds duration, std::vector<ExportAudioEvent> events) {
    return {SongExportSource{"song"}, duration, std::move(events), {}};
}

RenderedAudioBuffer render(const ResolvedExportProject &project, ExportCancellation cancellation = {}) {
    return runTask(OfflinePcmAudioRenderer().render(project, std::move(cancellation)));
}

std::vector<float> samplesOf(const RenderedAudioBuffer &buffer) {
    return {buffer.samples().begin(), buffer.samples().end()};
}

TEST(OfflinePcmAudioRendererTest, AProjectTooLongForItsWavFileIsRefusedBeforeAnythingIsReserved) {
    // Seven hours of stereo would need about 8.9 GB of floats.
    const auto sevenHours = std::chrono::duration_cast<microseconds>(std::chrono::hours(7));
    try {
        render(project(sevenHours, {}));
        FAIL() << "rendered";
    } catch (const InvalidArgumentError &error) {
        EXPECT_EQ(error.message(), "Rendered audio is too long for a WAV file.");
        EXPECT_EQ(error.name(), "samples");
    }
}

TEST(OfflinePcmAudioRendererTest, FrameCountsTruncate) {
    const struct {
        microseconds duration;
        std::size_t samples;
    } cases[] = {{microseconds(1'000'000), 88200},
                 {microseconds(22), 0},
                 {microseconds(23), 2},
                 {microseconds(0), 0},
                 {microseconds(-5), 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.duration.count());
        const auto buffer = render(project(c.duration, {}));
        EXPECT_EQ(buffer.samples().size(), c.samples);
        EXPECT_EQ(buffer.duration(), c.duration);
        EXPECT_EQ(buffer.sampleRate(), 44100);
        EXPECT_EQ(buffer.channelCount(), 2);
    }
}

TEST(OfflinePcmAudioRendererTest, ANoEventProjectIsSilence) {
    const auto buffer = render(project(microseconds(100'000), {}));
    EXPECT_EQ(buffer.samples().size(), 8820u);
    for (const float sample : buffer.samples()) ASSERT_EQ(sample, 0.0f);
}

TEST(OfflinePcmAudioRendererTest, PlacesEventsByOffsetAndGain) {
    const ExportAudioClip clip({0.5f, -0.5f, 0.25f, -0.25f}, 44100, 2);
    const auto buffer = render(project(
        6 * kFrame, {ExportAudioEvent(kFrame, clip, 0.5), ExportAudioEvent(microseconds(-1000), clip, 1.0)}));
    // The negative offset starts at frame 0 with the clip's first frame.
    EXPECT_EQ(samplesOf(buffer),
              (std::vector<float>{0.5f, -0.5f, 0.5f, -0.5f, 0.125f, -0.125f, 0, 0, 0, 0, 0, 0}));
}

TEST(OfflinePcmAudioRendererTest, CutsClipsAtTheEndAndDropsAPartialFrame) {
    const ExportAudioClip odd({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 44100, 2);
    const auto buffer = render(project(
        3 * kFrame, {ExportAudioEvent(2 * kFrame, odd, 1.0), ExportAudioEvent(microseconds::zero(), odd, 1.0),
                     ExportAudioEvent(3 * kFrame, odd, 1.0)}));
    EXPECT_EQ(samplesOf(buffer), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f}));
}

TEST(OfflinePcmAudioRendererTest, ClampsAfterEveryEventSoOrderMatters) {
    const auto sumOf = [](std::vector<double> gains) {
        std::vector<ExportAudioEvent> events;
        for (const double gain : gains)
            events.emplace_back(microseconds::zero(), constantClip(1, 0.8f), gain);
        return render(project(kFrame, std::move(events))).samples()[0];
    };
    EXPECT_NEAR(sumOf({1.0, 1.0, -1.0}), 0.2f, 1e-6);
    EXPECT_NEAR(sumOf({1.0, -1.0, 1.0}), 0.8f, 1e-6);
    EXPECT_EQ(sumOf({-2.0}), -1.0f);
    EXPECT_EQ(sumOf({0.0}), 0.0f);
}

TEST(OfflinePcmAudioRendererTest, ANotANumberSumBecomesFullScale) {
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto buffer =
        render(project(kFrame, {ExportAudioEvent(microseconds::zero(), constantClip(1, nan), 1.0)}));
    EXPECT_EQ(samplesOf(buffer), (std::vector<float>{1.0f, 1.0f}));
}

TEST(OfflinePcmAudioRendererTest, RefusesClipsOfAnotherFormatBeforeMixing) {
    const struct {
        const char *label;
        ExportAudioClip clip;
        std::string name;
        std::string value;
        std::string message;
    } cases[] = {
        {"48 kHz stereo", constantClip(4, 0.1f, 48000), "clip.sampleRate", "48000",
         "Export audio clips must match the renderer sample rate."},
        {"44.1 kHz mono", constantClip(4, 0.1f, 44100, 1), "clip.channelCount", "1",
         "Export audio clips must match the renderer channel count."},
        {"rate before channels", constantClip(4, 0.1f, 22050, 1), "clip.sampleRate", "22050",
         "Export audio clips must match the renderer sample rate."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        try {
            // The valid event first: the check pass still refuses the project.
            render(project(kFrame * 10, {ExportAudioEvent(microseconds::zero(), constantClip(4, 0.1f), 1.0),
                                         ExportAudioEvent(microseconds::zero(), c.clip, 1.0)}));
            FAIL();
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(error.name(), c.name);
            EXPECT_EQ(error.valueText(), c.value);
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

TEST(OfflinePcmAudioRendererTest, ACancelledRenderStopsBeforeMixing) {
    ExportCancellation cancellation;
    cancellation.cancel();
    EXPECT_THROW(render(project(kFrame, {ExportAudioEvent(microseconds::zero(), constantClip(1, 0.5f), 1.0)}),
                        cancellation),
                 ExportCancelledError);
}

}  // namespace
}  // namespace zentrik
