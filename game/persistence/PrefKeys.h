#pragma once
// Every key the game keeps in the preference store, in one place. Integers are 32-bit; flags are
// stored as 0 and 1. The comment after each key gives its kind and the value read when absent.
#include <string>
#include <string_view>

namespace game::PrefKeys {

/// int, 0: the progress version the stored data belongs to; a differing build version wipes it.
inline constexpr std::string_view PROGRESS_VERSION = "progress_version";
/// string, "": the four player settings as one compact JSON text.
inline constexpr std::string_view SETTINGS = "Settings";
/// int, 0: 1 once settings were saved by this build or found stored by a run (from then on the
/// stored vibration flag counts; without it, older settings come up with vibration on once).
inline constexpr std::string_view FIRST_START = "firstStart";
/// string, "": id of the level completed last.
inline constexpr std::string_view LAST_COMPLETED_LEVEL_ID = "LastCompletedLevelID";
/// int, 0: 1 when the menu should run the end-of-level follow-up.
inline constexpr std::string_view LAST_LEVEL_IS_COMPLETED = "lastLevelIsCompleted";
/// int, 0: 1 after leaving a level; written only.
inline constexpr std::string_view CAME_FROM_LEVEL = "cameFromLevel";
/// string, "africa": the country chosen last on the world map.
inline constexpr std::string_view CURRENT_SELECTED_COUNTRY_ID = "_currentSelectedCountryID";
inline constexpr std::string_view DEFAULT_COUNTRY_ID = "africa";
/// int, 0: above 0 once the start gift of gems was granted.
inline constexpr std::string_view RECEIVED_START_FREE_GEMS = "receivedStartFreeGems";
/// int, 0: 1 after the tutorial taught the hint; back to 0 once its reward was granted.
inline constexpr std::string_view USE_HINT_FROM_TUTORIAL = "useHintFromTutorial";
/// int, 0: 1 once the menu has granted the tutorial's gem; a lesson seen again grants no more.
inline constexpr std::string_view TUTORIAL_REWARD_GRANTED = "tutorialRewardGranted";
/// int, 0: 1 keeps the levels' opening lessons from starting; set only by tests and tools that
/// play a level without its lesson.
inline constexpr std::string_view SKIP_OPENING_LESSONS = "skipOpeningLessons";
/// int, 0: the gems balance.
inline constexpr std::string_view GEMS_BALANCE = "gemsBalance";
/// int, 0: gems granted whose window has not closed yet; the next start adds what is left.
inline constexpr std::string_view GEMS_PENDING = "gemsPending";
/// int (seconds), 0: what the rewarded-advert timer had left when it stopped.
inline constexpr std::string_view WATCH_ADS_TIMER_VALUE = "WatchAdsTimerValue";
/// int, the remote start count: free advert viewings left.
inline constexpr std::string_view FREE_WATCH_COUNT = "_freeWatchCount";
/// int, 0: version of the advert rules the free count was granted for ("WatchAdsData_version").
inline constexpr std::string_view WATCH_ADS_DATA_VERSION = "WatchAdsData_version";
/// int, 0: 1 keeps the review prompt from showing after levels (the review window's "Never").
inline constexpr std::string_view NEVER_SHOW_IS_ENABLE = "NeverShowIsEnable";
/// int, 0: 1 when the remote logger is on (only the settings' "send diagnostics" turns it on).
inline constexpr std::string_view REMOTE_LOGGER = "remoteLogger";
/// string, "": the random id the remote logger sends instead of a device id, made on first use.
inline constexpr std::string_view REMOTE_LOGGER_INSTALL_ID = "remoteLoggerInstallId";
/// int, 0: 1 once the tracking-consent question was asked.
inline constexpr std::string_view TRACKING_AUTORISATION_WAS_REQUESTED = "TRACKING_AUTORISATION_WAS_REQUESTED";

/// int, 0: 1 once the desktop games service has unlocked the achievement with this service id
/// ("achievement:" + id, DesktopGamesService::AchievementKey).
inline constexpr std::string_view ACHIEVEMENT_PREFIX = "achievement:";

/// int, 0: 1 once the level is completed. The key is the level's id ("Level1").
inline std::string LevelKey(std::string_view levelId) { return std::string(levelId); }
/// The completion key of the level with this number on the world map ("Level3").
std::string LevelKey(int levelNumber);
/// int, 0: 1 once the reward for the level with this displayed number was granted.
std::string RewardForCompletingLevelReceived(int levelNumber);
/// int, 0: the stored version of a remote document type ("WatchAdsData" -> "WatchAdsData_version").
std::string DocumentVersionKey(std::string_view typeName);

}  // namespace game::PrefKeys
