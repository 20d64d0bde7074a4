/*
 * Checks conversion between Unix seconds and date-times at the epoch, just either side of it, and
 * beyond the range of 32-bit seconds.
 */
#include "game/utils/DateTimeUtils.h"

#include <gtest/gtest.h>

using game::DateTimeUtils;
using namespace std::chrono;

TEST(DateTimeUtils, ConversionsAroundTheEpochAndPast2038) {
    EXPECT_EQ(DateTimeUtils::UnixTimeToDateTime(0), DateTimeUtils::UnixStartDate);
    EXPECT_EQ(DateTimeUtils::UnixStartDate.time_since_epoch().count(), 0);
    EXPECT_EQ(DateTimeUtils::DateTimeToUnixTime(DateTimeUtils::UnixStartDate + milliseconds(1900)), 1);
    // Part seconds are cut towards zero: -1.9 seconds gives -1, where rounding down would give -2.
    EXPECT_EQ(DateTimeUtils::DateTimeToUnixTime(DateTimeUtils::UnixStartDate - milliseconds(1900)), -1);
    // Well above 2147483647, the largest signed 32-bit value, so a narrower type on the way would
    // spoil the round trip.
    const int64_t year2100 = 4102444800;  // 2100-01-01 00:00:00 UTC
    EXPECT_EQ(DateTimeUtils::DateTimeToUnixTime(DateTimeUtils::UnixTimeToDateTime(year2100)), year2100);
    EXPECT_EQ(DateTimeUtils::DateTimeToUnixTime(sys_days(year{2100} / January / 1)), year2100);
    EXPECT_GT(DateTimeUtils::GetCurrentTime(), 1700000000);
}
