#pragma once
// Unix-time conversions, in 64-bit seconds (32-bit counts run out in 2038).
#include <chrono>
#include <cstdint>

namespace game {

class DateTimeUtils {
public:
    using DateTime = std::chrono::system_clock::time_point;

    /// 1970-01-01 00:00:00 UTC.
    static constexpr DateTime UnixStartDate{};

    /// Whole seconds since the epoch, now.
    static int64_t GetCurrentTime();
    static DateTime UnixTimeToDateTime(int64_t seconds);
    /// Whole seconds between the epoch and `time`; a fraction is cut off (towards zero).
    static int64_t DateTimeToUnixTime(DateTime time);
};

}  // namespace game
