/*
 * Pins the length of a beat in whole microseconds and of a bar built from it, together with the
 * errors for a tempo or beat unit below one.
 */
#include "core/timing/beat_duration.h"

#include "core/errors.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using std::chrono::microseconds;

struct BeatCase {
    std::int64_t bpm;
    std::int64_t beatUnit;
    std::int64_t micros;
};

// The exact beat is 240000000 / (bpm * beatUnit) microseconds: 90 and 8 give 333333.33, so 333333.
// In the last row the product of the two INT64_MAX is beyond 64 bits, and the result must still be
// 0.
TEST(BeatDurationTest, RoundsTheExactBeatHalfAwayFromZero) {
    const BeatCase cases[] = {
        {120, 4, 500'000},
        {90, 8, 333'333},
        {64, 32, 117'188},  // 117187.5 rounds up
        {100, 4, 600'000},
        {60, 1, 4'000'000},
        {320, 32, 23'438},
        {20, 1, 12'000'000},
        {7, 3, 11'428'571},   // 11428571.43: a unit no power of two still rounds
                              // once
        {480'000'000, 1, 1},  // exactly one half rounds up
        {480'000'001, 1, 0},  // below one half rounds down
        {INT64_MAX, INT64_MAX, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(beatDuration(c.bpm, c.beatUnit), microseconds(c.micros)) << c.bpm << " / " << c.beatUnit;
    }
}

// The beat is rounded before it is multiplied: 90 BPM in 3/8 gives 3 * 333333 = 999999, not
// 1000000.
TEST(BeatDurationTest, ABarIsTheRoundedBeatTimesItsBeats) {
    EXPECT_EQ(barDuration(120, 4, 4), microseconds(2'000'000));
    EXPECT_EQ(barDuration(90, 3, 8), microseconds(999'999));
    EXPECT_EQ(barDuration(64, 5, 32), microseconds(585'940));
}

// The tempo is checked first, so the row with both values wrong names bpm.
TEST(BeatDurationTest, TempoOrBeatUnitBelowOneIsAnInvalidArgument) {
    struct FailureCase {
        std::int64_t bpm;
        std::int64_t beatUnit;
        const char *text;
    };
    const FailureCase cases[] = {
        {0, 4, "Invalid argument (bpm): must be at least 1: 0"},
        {-120, 4, "Invalid argument (bpm): must be at least 1: -120"},
        {120, 0, "Invalid argument (beatUnit): must be at least 1: 0"},
        {INT64_MIN, -1, "Invalid argument (bpm): must be at least 1: -9223372036854775808"},
    };
    for (const auto &c : cases) {
        try {
            barDuration(c.bpm, 4, c.beatUnit);
            ADD_FAILURE() << "no error for " << c.bpm << " / " << c.beatUnit;
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(errorText(error), c.text);
        }
    }
}

}  // namespace
}  // namespace zentrik
