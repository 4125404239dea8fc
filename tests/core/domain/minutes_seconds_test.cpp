/*
 * Checks durations written as minutes and seconds. Minutes never roll over into hours, so 7500 s
 * gives 125:00; 59.999 s is cut to 00:59, and negative time shows as 00:00.
 */
#include "core/domain/minutes_seconds.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using namespace std::chrono_literals;

TEST(MinutesSecondsTest, PadsMinutesToTwoDigitsAndDropsFractions) {
    const std::pair<std::chrono::microseconds, std::string> cases[] = {
        {0s, "00:00"},     {65s, "01:05"},     {600s, "10:00"},        {6000s, "100:00"},
        {7500s, "125:00"}, {17995s, "299:55"}, {59s + 999ms, "00:59"}, {-5s, "00:00"},
    };
    for (const auto &[duration, text] : cases)
        EXPECT_EQ(formatMinutesSeconds(duration), text) << duration.count();
}

}  // namespace
}  // namespace zentrik
