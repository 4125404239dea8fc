/*
 * Mixes small projects offline and compares the result sample by sample. The work has two stages:
 * rendering checks the project's length and clip formats and returns a buffer, and only mixInto
 * produces samples, handing them block by block to a sink while it watches the cancellation and
 * reports progress. Refusal tests therefore stop at the first stage, while the others collect the
 * blocks into one vector. Samples are interleaved stereo at 44.1 kHz, so frame f sits at indices
 * 2f and 2f + 1.
 */
#include "core/export/offline_pcm_audio_renderer.h"

#include "core/errors.h"
#include "core/export/export_frames.h"
#include "core/export/wave_file_decoder.h"
#include "core/playback/wave_file_encoder.h"
#include "mixer/audio_file_reader.h"

#include "support/export_fakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>

namespace zentrik {
namespace {

using std::chrono::microseconds;
using zentrik::testing::constantClip;

// One frame at 44.1 kHz is 22.68 µs: 23 µs lands on frame 1.
constexpr microseconds kFrame{23};

ResolvedExportProject project(microseconds duration, std::vector<ExportAudioEvent> events) {
    return {SongExportSource{"song"}, duration, std::move(events), {}};
}

RenderedAudioBuffer render(const ResolvedExportProject &project) {
    return OfflinePcmAudioRenderer::render(project);
}

// The whole mix, block after block.
std::vector<float> samplesOf(const RenderedAudioBuffer &buffer, const ExportCancellation &cancellation = {}) {
    std::vector<float> samples;
    WorkProgress progress;
    buffer.mixInto(
        [&](std::span<const float> block) { samples.insert(samples.end(), block.begin(), block.end()); },
        cancellation, progress);
    // Must hold for an empty mix too: the cases with zero frames come through here and never have
    // a block of samples to report on.
    EXPECT_EQ(progress.fraction(), 1.0);
    return samples;
}

TEST(OfflinePcmAudioRendererTest, AProjectTooLongForItsWavFileIsRefusedBeforeAnythingIsReserved) {
    // Seven hours of stereo would need about 8.9 GB of floats.
    const auto sevenHours = std::chrono::duration_cast<microseconds>(std::chrono::hours(7));
    // 25200 s * 88200 samples/s make 2,222,640,000 samples. At 2 bytes each that is 4,445,280,000
    // bytes, more than the 4,294,967,295 a 32-bit size field can hold.
    try {
        render(project(sevenHours, {}));
        FAIL() << "rendered";
    } catch (const InvalidArgumentError &error) {
        EXPECT_EQ(error.message(), "Rendered audio is too long for a WAV file.");
        EXPECT_EQ(error.name(), "samples");
    }
}

TEST(OfflinePcmAudioRendererTest, FrameCountsTruncate) {
    // Frames are duration * 44100 / 1'000'000 with the fraction dropped: 22 µs is 0.97 of a frame
    // and gives none, 23 µs is 1.01 and gives one frame, so two samples. A negative duration also
    // yields no frames, yet duration() still reports it unchanged.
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
        EXPECT_EQ(samplesOf(buffer).size(), c.samples);
        EXPECT_EQ(buffer.sampleCount(), static_cast<std::int64_t>(c.samples));
        EXPECT_EQ(buffer.duration(), c.duration);
        EXPECT_EQ(buffer.sampleRate(), 44100);
        EXPECT_EQ(buffer.channelCount(), 2);
    }
}

TEST(OfflinePcmAudioRendererTest, ANoEventProjectIsSilence) {
    const auto samples = samplesOf(render(project(microseconds(100'000), {})));
    EXPECT_EQ(samples.size(), 8820u);
    for (const float sample : samples) ASSERT_EQ(sample, 0.0f);
}

TEST(OfflinePcmAudioRendererTest, PlacesEventsByOffsetAndGain) {
    // Two frames, mixed into 6 * 23 = 138 µs, which is 6 frames or 12 samples. The second event
    // covers frames 0 and 1, the first one frames 1 and 2 at half gain. They meet in frame 1,
    // where 0.5 * 0.5 + 0.25 = 0.5 on the left.
    const ExportAudioClip clip({0.5f, -0.5f, 0.25f, -0.25f}, 44100, 2);
    const auto buffer = render(project(
        6 * kFrame, {ExportAudioEvent(kFrame, clip, 0.5), ExportAudioEvent(microseconds(-1000), clip, 1.0)}));
    // The negative offset starts at frame 0 with the clip's first frame.
    EXPECT_EQ(samplesOf(buffer),
              (std::vector<float>{0.5f, -0.5f, 0.5f, -0.5f, 0.125f, -0.125f, 0, 0, 0, 0, 0, 0}));
}

TEST(OfflinePcmAudioRendererTest, CutsClipsAtTheEndAndDropsAPartialFrame) {
    // Five samples in stereo are two whole frames, and the fifth value must never be heard. In a
    // mix of three frames the event at frame 2 has room for its first frame only, and the one at
    // frame 3 starts exactly at the end and adds nothing.
    const ExportAudioClip odd({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 44100, 2);
    const auto buffer = render(project(
        3 * kFrame, {ExportAudioEvent(2 * kFrame, odd, 1.0), ExportAudioEvent(microseconds::zero(), odd, 1.0),
                     ExportAudioEvent(3 * kFrame, odd, 1.0)}));
    EXPECT_EQ(samplesOf(buffer), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f}));
}

TEST(OfflinePcmAudioRendererTest, ClampsAfterEveryEventSoOrderMatters) {
    // Each gain becomes one event at frame 0, in the given order. For 1, 1, -1 the sum goes 0.8,
    // then 1.6 cut to 1.0, then 0.2. For 1, -1, 1 it goes 0.8, 0, 0.8 and never reaches the limit.
    // Clamping once at the end would give 0.8 for both.
    const auto sumOf = [](std::vector<double> gains) {
        std::vector<ExportAudioEvent> events;
        for (const double gain : gains)
            events.emplace_back(microseconds::zero(), constantClip(1, 0.8f), gain);
        return samplesOf(render(project(kFrame, std::move(events))))[0];
    };
    EXPECT_NEAR(sumOf({1.0, 1.0, -1.0}), 0.2f, 1e-6);
    EXPECT_NEAR(sumOf({1.0, -1.0, 1.0}), 0.8f, 1e-6);
    EXPECT_EQ(sumOf({-2.0}), -1.0f);
    EXPECT_EQ(sumOf({0.0}), 0.0f);
}

TEST(OfflinePcmAudioRendererTest, ANotANumberSumBecomesFullScale) {
    // Comparisons with NaN are false, so a plain clamp would let it through; the mix has to
    // replace it explicitly.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto buffer =
        render(project(kFrame, {ExportAudioEvent(microseconds::zero(), constantClip(1, nan), 1.0)}));
    EXPECT_EQ(samplesOf(buffer), (std::vector<float>{1.0f, 1.0f}));
}

TEST(OfflinePcmAudioRendererTest, RefusesClipsOfAnotherFormatBeforeMixing) {
    // The last case breaks both rules and fixes which one is reported: the sample rate is checked
    // before the channel count.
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

TEST(OfflinePcmAudioRendererTest, EventsAcrossBlockBoundariesMixAsOneWholeFile) {
    // Events that start before, on and after block boundaries, overlap and
    // saturate: every frame gets its events' sums in list order, as a mix of
    // the whole file in one buffer would.
    constexpr std::int64_t block = RenderedAudioBuffer::blockFrames;
    // The division rounds down, which alone could land one frame early: frame 10 gives 226 µs,
    // which converts back to 9. The extra microsecond makes it 227 µs and frame 10 again.
    const auto frames = [](std::int64_t count) { return microseconds(count * 1'000'000 / 44100 + 1); };
    std::vector<float> ramp;
    // The ramp is block + 100 frames long. Starting 50 frames before the first boundary it touches
    // all three blocks and runs past the project's end at 2 * block + 20, so it is also cut. Its
    // varying values would reveal a wrong read position when a clip resumes in the next block,
    // which a constant clip would hide.
    for (std::int64_t i = 0; i < 2 * (block + 100); ++i) ramp.push_back(static_cast<float>(i % 200) / 250.0f);
    const ExportAudioClip rampClip(ramp, 44100, 2);
    const std::vector<ExportAudioEvent> events{
        ExportAudioEvent(frames(block - 50), rampClip, 0.9),
        ExportAudioEvent(frames(10), constantClip(block, 0.7f), 1.0),
        ExportAudioEvent(frames(block), constantClip(3, -0.9f), 2.0),
        ExportAudioEvent(frames(2 * block - 1), constantClip(5, 0.6f), 1.0),
        ExportAudioEvent(frames(block - 50), constantClip(70, 0.8f), 1.0)};
    const microseconds duration = frames(2 * block + 20);
    const auto mixed = samplesOf(render(project(duration, events)));

    // The reference mix goes event by event over the full length, where the renderer goes block by
    // block.
    std::vector<float> whole(static_cast<std::size_t>(framesIn(duration, 44100) * 2), 0.0f);
    for (const auto &event : events) {
        const auto start = framesIn(event.timelineOffset(), 44100);
        const auto samples = event.clip().samples();
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(samples.size()) &&
                                 start * 2 + i < static_cast<std::int64_t>(whole.size());
             ++i) {
            // The sum is taken in double, clamped and narrowed to float after each event. The
            // comparison below is exact, so this has to follow the renderer's arithmetic step for
            // step.
            const double value =
                static_cast<double>(whole[start * 2 + i]) + static_cast<double>(samples[i]) * event.gain();
            whole[start * 2 + i] = static_cast<float>(std::clamp(value, -1.0, 1.0));
        }
    }
    EXPECT_EQ(mixed, whole);
}

TEST(OfflinePcmAudioRendererTest, AStreamedClipIsReadFromItsFileWhereItSounds) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("track.wav");
    std::vector<float> values;
    // A pattern that repeats every 1000 samples and peaks at 999 / 2000, so neither the file nor
    // the mix clips.
    for (int i = 0; i < 2 * 40000; ++i) values.push_back(static_cast<float>(i % 1000) / 2000.0f);
    const QByteArray bytes = WaveFileEncoder().encode(2, values);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const auto clip = ExportAudioClip::streamed(zt::mixer::AudioFileSource::open(path.toStdString()));
    ASSERT_EQ(clip.frameCount(), 40000);
    // From frame 1000 of the file, for 30000 frames, starting at frame 500.
    const auto view = clip.view(2000, 60000);
    // The view counts samples, not frames: 2000 and 60000 stand for frame 1000 and 30000 frames.
    // The offset of 11'338 µs is 500.006 frames and so lands on frame 500; one microsecond less
    // would give 499.
    const auto mixed = samplesOf(
        render(project(microseconds(1'000'000), {ExportAudioEvent(microseconds(11'338), view, 0.5)})));

    // The expected values come from decoding the same bytes in memory, so the 16-bit rounding is
    // alike on both sides and exact equality can be asked for.
    const ExportAudioClip stored = WaveFileDecoder().decode(bytes);
    const auto decoded = stored.samples();
    // Both edges are probed from each side: 499 is silent, 500 plays file frame 1000, 30499 plays
    // file frame 30999 and 30500 is silent again.
    for (std::int64_t frame : {0, 499, 500, 20000, 30499, 30500, 44099}) {
        SCOPED_TRACE(frame);
        const bool sounds = frame >= 500 && frame < 30500;
        const float expected =
            sounds ? static_cast<float>(static_cast<double>(decoded[2 * (frame - 500 + 1000)]) * 0.5) : 0.0f;
        EXPECT_EQ(mixed[2 * frame], expected);
    }
}

TEST(OfflinePcmAudioRendererTest, ACancelledMixStopsBeforeItsNextBlock) {
    ExportCancellation cancellation;
    // Cancelled before mixing starts. Rendering takes no cancellation and still succeeds; the
    // throw has to come from mixInto, before its first block.
    cancellation.cancel();
    const auto buffer =
        render(project(kFrame, {ExportAudioEvent(microseconds::zero(), constantClip(1, 0.5f), 1.0)}));
    WorkProgress progress;
    EXPECT_THROW(buffer.mixInto([](std::span<const float>) {}, cancellation, progress), ExportCancelledError);
}

}  // namespace
}  // namespace zentrik
