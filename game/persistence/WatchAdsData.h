#pragma once
// The rewarded-advert rules, a small JSON document on the maker's host:
//   {"DelayForWatchAndroid":600,"StartFreeWatchCountAndroid":3,"DelayForWatchIOS":600,
//    "StartFreeWatchCountIOS":3,"Version":2}
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct WatchAdsData {
    static constexpr std::string_view DocumentPath = "/bramblequest/WatchAdsData.json";
    /// Bounds a document's values are clamped to: at most a day of waiting, a hundred free viewings.
    static constexpr int32_t MaxDelaySeconds = 24 * 60 * 60;
    static constexpr int32_t MaxFreeWatchCount = 100;

    /// Seconds to wait after a viewing once the free ones are used up (Android).
    int32_t DelayForWatchAndroid = 0;
    /// Viewings without waiting (Android), granted again whenever Version grows.
    int32_t StartFreeWatchCountAndroid = 0;
    int32_t DelayForWatchIOS = 0;
    int32_t StartFreeWatchCountIOS = 0;
    int32_t Version = 0;

    WatchAdsData() = default;
    WatchAdsData(int32_t delayForWatchAndroid, int32_t startFreeWatchCountAndroid, int32_t delayForWatchIOS,
                 int32_t startFreeWatchCountIOS, int32_t version)
        : DelayForWatchAndroid(delayForWatchAndroid), StartFreeWatchCountAndroid(startFreeWatchCountAndroid),
          DelayForWatchIOS(delayForWatchIOS), StartFreeWatchCountIOS(startFreeWatchCountIOS), Version(version) {}
    bool operator==(const WatchAdsData&) const = default;
};

/// Reads a document into `out`. False (and `out` untouched) when the body is not a JSON object or
/// a member has the wrong kind; members left out stay 0. Out-of-range numbers are clamped, with a
/// warning line each.
bool ReadJson(std::string_view body, WatchAdsData& out, std::string& error);

}  // namespace game
