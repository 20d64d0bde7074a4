/*
 * Converts between system_clock time points and whole Unix seconds by adding or subtracting
 * UnixStartDate.
 */
#include "game/utils/DateTimeUtils.h"

namespace game {

int64_t DateTimeUtils::GetCurrentTime() { return DateTimeToUnixTime(std::chrono::system_clock::now()); }

DateTimeUtils::DateTime DateTimeUtils::UnixTimeToDateTime(int64_t seconds) {
    return UnixStartDate + std::chrono::seconds(seconds);
}

// Half a second before the epoch gives 0, not -1.
int64_t DateTimeUtils::DateTimeToUnixTime(DateTime time) {
    // duration_cast truncates towards zero.
    return std::chrono::duration_cast<std::chrono::seconds>(time - UnixStartDate).count();
}

}  // namespace game
