/*
 * Taps are registered at chosen instants on a clock the tests control, and the tempo answered
 * after each is compared with the expected one. The detector reads the time itself, so the clock
 * has to be moved before a tap is registered. A tempo needs at least four held taps and a span
 * above zero; a long silence or a reset starts the series afresh.
 */
#include "core/timing/tap_tempo_detector.h"

#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrik {
namespace {

using std::chrono::microseconds;
using Bpm = std::optional<std::int64_t>;
constexpr Bpm kNone = std::nullopt;

// The time is absolute from the clock's start, not a gap since the previous tap.
struct Tap {
    std::int64_t atMicros;
    Bpm expected;
};

struct TapCase {
    std::string label;
    std::vector<Tap> taps;
    std::int64_t tapCountAfter;
};

// Index 3 is the fourth tap, the first that can give a tempo.
std::vector<Tap> evenTaps(int count, std::int64_t intervalMicros, std::int64_t bpmFromFourth) {
    std::vector<Tap> taps;
    for (int i = 0; i < count; ++i) taps.push_back({i * intervalMicros, i >= 3 ? Bpm(bpmFromFourth) : kNone});
    return taps;
}

TEST(TapTempoDetectorTest, AnswersTheMeanIntervalOfTheHeldTaps) {
    // Four taps span three gaps: 1500000 µs / 3 is 500000 µs, or 120 BPM, however uneven the gaps.
    // With a span of 1 µs the answer is 60000000 x 3 / 1 = 180000000, which would be lost if the
    // mean gap were first rounded to whole microseconds.
    const TapCase cases[] = {
        {"three taps give nothing, the fourth 120",
         {{0, kNone}, {500'000, kNone}, {1'000'000, kNone}, {1'500'000, 120}},
         4},
        {"600 ms apart", evenTaps(6, 600'000, 100), 6},
        {"ten taps keep the last eight", evenTaps(10, 500'000, 120), 8},
        {"333 ms apart rounds 180.18 down", evenTaps(4, 333'000, 180), 4},
        {"uneven taps use the mean", {{0, kNone}, {400'000, kNone}, {1'000'000, kNone}, {1'500'000, 120}}, 4},
        {"a 4 s silence starts a new series",
         {{0, kNone},
          {500'000, kNone},
          {1'000'000, kNone},
          {5'000'000, kNone},
          {5'500'000, kNone},
          {6'000'000, kNone},
          {6'500'000, 120}},
         4},
        {"exactly 4 s clears", {{0, kNone}, {4'000'000, kNone}}, 1},
        {"just under 4 s keeps the series", {{0, kNone}, {3'999'999, kNone}}, 2},
        {"taps at one instant span no time", {{0, kNone}, {0, kNone}, {0, kNone}, {0, kNone}, {0, kNone}}, 5},
        {"one microsecond span", {{0, kNone}, {0, kNone}, {0, kNone}, {1, 180'000'000}}, 4},
    };
    for (const auto &c : cases) {
        testing::FakeClock clock;
        TapTempoDetector detector(clock);
        for (const auto &tap : c.taps) {
            // Turns the absolute time into the step still missing.
            clock.advance(microseconds(tap.atMicros) - clock.now());
            const auto result = detector.registerTap();
            EXPECT_EQ(result ? Bpm(result->bpm) : kNone, tap.expected) << c.label << " at " << tap.atMicros;
        }
        EXPECT_EQ(detector.tapCount(), c.tapCountAfter) << c.label;
    }
}

// A clock that can be set back, as a wall clock can; the detector must not turn
// a backwards span into a tempo.
class SettableClock final : public zt::async::Clock {
public:
    Duration now() const override { return value; }
    Duration value{0};
};

TEST(TapTempoDetectorTest, ASpanBelowZeroGivesNoTempo) {
    SettableClock clock;
    TapTempoDetector detector(clock);
    clock.value = microseconds(3'000'000);
    detector.registerTap();
    // The fourth tap is the telling one: enough taps are held, but the span is -1500000 µs. Going
    // backwards does not clear the series, so four remain.
    for (const std::int64_t at : {2'500'000, 2'000'000, 1'500'000}) {
        clock.value = microseconds(at);
        EXPECT_FALSE(detector.registerTap().has_value()) << at;
    }
    EXPECT_EQ(detector.tapCount(), 4);
}

TEST(TapTempoDetectorTest, ResetForgetsEveryTap) {
    testing::FakeClock clock;
    TapTempoDetector detector(clock);
    for (int i = 0; i < 3; ++i) {
        detector.registerTap();
        clock.advance(microseconds(500'000));
    }
    detector.reset();
    EXPECT_EQ(detector.tapCount(), 0);
    // The clock runs on by 500 ms after the reset, too short a silence to clear anything. A tap
    // left over from before would therefore make a tempo appear within these three.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(detector.registerTap().has_value());
        clock.advance(microseconds(500'000));
    }
    EXPECT_EQ(detector.registerTap()->bpm, 120);
}

}  // namespace
}  // namespace zentrik
