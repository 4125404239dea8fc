/*
 * Checks that each wait is computed from a fixed grid of targets and not from the previous
 * wake-up. The compensator adds the interval to its target on each call and answers the time left,
 * or zero.
 */
#include "core/metronome/metronome_drift_compensator.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using std::chrono::microseconds;

TEST(MetronomeDriftCompensatorTest, DelaysAreMeasuredAgainstTheAbsoluteGrid) {
    struct Step {
        std::int64_t elapsed;
        std::int64_t expectedDelay;
    };
    const Step steps[] = {
        {0, 500000},        // target 500000
        {503000, 497000},   // one tick 3 ms late: the next wait is shorter
        {1000400, 499600},  // target 1500000
        {1600000, 400000},  // target 2000000
        {2600000, 0},       // target 2500000 already passed: no wait
        {2600000, 400000},  // target 3000000: lateness never accumulates
    };
    // One compensator serves all rows, since each row depends on the target left by the one
    // before.
    MetronomeDriftCompensator compensator;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.elapsed);
        EXPECT_EQ(compensator.nextDelay(microseconds(step.elapsed), microseconds(500000)),
                  microseconds(step.expectedDelay));
    }
}

TEST(MetronomeDriftCompensatorTest, ResetStartsTheGridAgain) {
    MetronomeDriftCompensator compensator;
    compensator.nextDelay(microseconds(0), microseconds(500000));
    compensator.nextDelay(microseconds(500000), microseconds(500000));
    compensator.reset();
    // Without the reset the target would go on from 1,000,000 to 1,250,000, and the delay would be
    // 1,250,000.
    EXPECT_EQ(compensator.nextDelay(microseconds(0), microseconds(250000)), microseconds(250000));
}

}  // namespace
}  // namespace zentrik
