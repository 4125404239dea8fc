/*
 * Checks the calculations behind the backing-track waveform on plain values, without a widget or
 * an audio engine. A decoded clip is reduced to a bounded list of peaks and a duration; the
 * geometry places those peaks around a fixed centre line and turns drags into offsets; the offset
 * functions turn steps and typed text into values within that duration. The duration thus links
 * the three parts, as window size, as drag limit and as upper bound of the field.
 */
#include "features/linked_audio/linked_audio_offset.h"
#include "features/linked_audio/linked_audio_waveform_data.h"
#include "features/linked_audio/waveform_geometry.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zentrik {
namespace {

struct ClipCase {
    const char *name;
    std::int64_t frames;
    std::int64_t sampleRate;
    std::size_t peaks;
    std::int64_t durationMillis;
};

// A bucket holds frames / 4800 rounded up, so the limit is never passed. 48001 frames need buckets
// of 11, and 48001 / 11 rounded up gives 4364 peaks, fewer than the 4800 of the clip one frame
// shorter.
TEST(LinkedAudioWaveformDataTest, PeaksAreBoundedTo4800Buckets) {
    const std::vector<ClipCase> cases = {
        {"one peak per frame up to 4800", 4800, 48000, 4800, 100},
        {"a short clip", 3, 1000, 3, 3},
        {"buckets of 10", 48000, 48000, 4800, 1000},
        {"buckets of 11", 48001, 48000, 4364, 1000},
        {"ten minutes", 600 * 44100, 44100, 4800, 600000},
    };
    for (const auto &c : cases) {
        const auto data = LinkedAudioWaveformData::fromClip(
            ExportAudioClip(std::vector<float>(static_cast<std::size_t>(c.frames), 0.5f), c.sampleRate, 1));
        EXPECT_EQ(data.peaks().size(), c.peaks) << c.name;
        EXPECT_EQ(data.durationMillis(), c.durationMillis) << c.name;
    }
}

// With one frame per bucket each peak can be read from its frame: -0.7 counts as 0.7, NaN gives
// way to the other channel's 0.2, 2.0 is limited to 1.0, and a frame of NaN alone gives 0.
TEST(LinkedAudioWaveformDataTest, APeakIsTheLargestMagnitudeOfAllChannelsIgnoringNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Stereo, interleaved: frames (0.1, -0.7), (NaN, 0.2), (2.0, 0), (NaN, NaN).
    const auto data = LinkedAudioWaveformData::fromClip(
        ExportAudioClip({0.1f, -0.7f, nan, 0.2f, 2.0f, 0.0f, nan, nan}, 1000, 2));
    EXPECT_EQ(data.peaks(), (std::vector<float>{0.7f, 0.2f, 1.0f, 0.0f}));
    EXPECT_EQ(data.durationMillis(), 4);
}

// No samples is a valid clip of 0 ms, but without channels or a sample rate no duration can be
// worked out, so that throws.
TEST(LinkedAudioWaveformDataTest, EmptyAndUnmeasurableClips) {
    const auto empty = LinkedAudioWaveformData::fromClip(ExportAudioClip({}, 44100, 2));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.durationMillis(), 0);
    EXPECT_THROW(LinkedAudioWaveformData::fromClip(ExportAudioClip({0.5f}, 44100, 0)), InvalidArgumentError);
    EXPECT_THROW(LinkedAudioWaveformData::fromClip(ExportAudioClip({0.5f}, 0, 1)), InvalidArgumentError);
}

struct DragCase {
    const char *name;
    std::int64_t start;
    double distance;
    double width;
    std::int64_t duration;
    std::int64_t offset;
};

// Dragging across the full width moves the offset by 35 % of the visible window: 1800 ms give 630,
// so 1000 becomes 1630, and half the width to the left gives 1000 - 315 = 685. The result is then
// limited to 0 and the duration.
TEST(WaveformGeometryTest, ADragMovesTheOffsetByAShareOfTheWindow) {
    const std::vector<DragCase> cases = {
        {"full width of an 1800 ms window", 1000, 400, 400, 60000, 1630},
        {"to the left", 1000, -200, 400, 60000, 685},
        {"a 900 ms file is its own window", 0, 400, 400, 900, 315},
        {"clamped at the end", 2900, 400, 400, 3000, 3000},
        {"clamped at 0", 100, -400, 400, 3000, 0},
        {"halves round away from zero", 0, 1, 630, 1800, 1},
        {"zero duration stays at 0", 0, 400, 400, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(waveform_geometry::draggedOffset(c.start, c.distance, c.width, c.duration), c.offset)
            << c.name;
}

TEST(WaveformGeometryTest, TheOffsetFallsOnTheCentreLine) {
    using namespace waveform_geometry;
    // The window is the file's duration, at most 1800 ms and at least 1, which keeps it usable as
    // a divisor for an empty file.
    EXPECT_EQ(visibleWindowMillis(900), 900);
    EXPECT_EQ(visibleWindowMillis(60000), 1800);
    EXPECT_EQ(visibleWindowMillis(0), 1);
    // 900 ms over 400 px, 9 peaks of 400/9 px: at offset 0 the first sits
    // just right of the centre, at the end the last just left of it.
    EXPECT_NEAR(peakCentreX(0, 9, 400, 0, 900), 200 + 400.0 / 18, 1e-9);
    EXPECT_NEAR(peakCentreX(8, 9, 400, 900, 900), 200 - 400.0 / 18, 1e-9);
    // Silence draws nothing, but any other peak gets at least 3 px so that it stays visible. Above
    // that the half extent is 42 % of the height times the peak: 0.5 * 132 * 0.42 = 27.72.
    EXPECT_EQ(peakHalfExtent(0.0, 132), 0.0);
    EXPECT_EQ(peakHalfExtent(0.001, 132), 3.0);
    EXPECT_NEAR(peakHalfExtent(0.5, 132), 27.72, 1e-9);
    EXPECT_EQ(peakHalfExtent(1.0, 100), 42.0);
}

// Shared by both tables. No duration means that the waveform has not loaded; no offset means that
// the text gives no number to store.
struct OffsetCase {
    const char *name;
    QString text;
    std::int64_t step;
    std::optional<std::int64_t> duration;
    std::optional<std::int64_t> offset;
};

TEST(LinkedAudioOffsetTest, StepsAndTypingStayInRange) {
    using namespace linked_audio_offset;
    // The limit applies to the result, not to the starting value: 1000500 - 100 = 1000400 is cut
    // to 999999, where limiting first would have given 999899.
    const std::vector<OffsetCase> steps = {
        {"capped at 999999 before the waveform loads", "999950", 100, std::nullopt, 999999},
        {"2950 + 100 on a 3000 ms file", "2950", 100, 3000, 3000},
        {"50 - 100", "50", -100, 3000, 0},
        {"no number counts as 0", "", 10, 3000, 10},
        {"an out-of-range number steps from its own value", "1000500", -100, std::nullopt, 999999},
        {"overflow saturates", "9223372036854775807", 100, std::nullopt, 999999},
    };
    for (const auto &c : steps) EXPECT_EQ(steppedOffset(c.text, c.step, c.duration), *c.offset) << c.name;

    // Typing has no step, so that column is 0 and unused. Unlike a step, which takes unreadable
    // text as 0, typing gives no value for it, so a half-typed entry does not overwrite the stored
    // offset.
    const std::vector<OffsetCase> typed = {
        {"a number", " 1500 ", 0, 3000, 1500},           {"-5 becomes 0", "-5", 0, 3000, 0},
        {"above the duration", "4000", 0, 3000, 3000},   {"cleared", "", 0, 3000, std::nullopt},
        {"not a number", "12ms", 0, 3000, std::nullopt}, {"a fraction", "1.5", 0, 3000, std::nullopt},
    };
    for (const auto &c : typed) EXPECT_EQ(typedOffset(c.text, c.duration), c.offset) << c.name;
}

}  // namespace
}  // namespace zentrik
