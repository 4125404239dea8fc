/*
 * Checks the conversion of 64-bit millisecond counts to microsecond durations at the edges of the
 * range, where multiplying by 1000 would overflow. Each row goes through the clamping conversion,
 * and then through the strict one, which must either agree or refuse.
 */
#include "core/domain/whole_milliseconds.h"

#include "core/errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zentrik {
namespace {

using std::chrono::microseconds;

TEST(WholeMillisecondsTest, MillisecondsBecomeADurationOnlyWhereOneCanHoldThem) {
    struct Case {
        std::int64_t milliseconds;
        std::optional<microseconds> duration;  // none: refused
        microseconds clamped;
    };
    // The largest count whose product with 1000 still fits in 64 bits; one more does not. The row
    // 18'446'744'073'739'552 would wrap past 2^64 to 30,000,384 microseconds, a believable 30
    // seconds, so checking only the sign of the product would miss it.
    constexpr std::int64_t most = 9'223'372'036'854'775;
    const Case cases[] = {
        {0, microseconds(0), microseconds(0)},
        {1500, microseconds(1'500'000), microseconds(1'500'000)},
        {-1500, microseconds(-1'500'000), microseconds(-1'500'000)},
        {most, microseconds(most * 1000), microseconds(most * 1000)},
        {-most, microseconds(-most * 1000), microseconds(-most * 1000)},
        {most + 1, std::nullopt, microseconds(most * 1000)},
        {18'446'744'073'739'552, std::nullopt, microseconds(most * 1000)},
        {INT64_MAX, std::nullopt, microseconds(most * 1000)},
        {INT64_MIN, std::nullopt, microseconds(-most * 1000)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(millisecondsToDurationClamped(c.milliseconds), c.clamped) << c.milliseconds;
        if (c.duration) {
            EXPECT_EQ(millisecondsToDuration(c.milliseconds, "field"), *c.duration) << c.milliseconds;
            continue;
        }
        // Caught by hand because the refusal must also carry the field name and the rejected
        // count.
        try {
            millisecondsToDuration(c.milliseconds, "field");
            ADD_FAILURE() << c.milliseconds;
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(error.name(), "field");
            EXPECT_EQ(error.valueText(), std::to_string(c.milliseconds));
        }
    }
}

}  // namespace
}  // namespace zentrik
