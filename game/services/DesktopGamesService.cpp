/*
 * Signs the player in under the machine's user name and keeps unlocked achievements as
 * preferences. Initialize must run before Authenticate, and ReportProgress refuses until a sign-in
 * has succeeded, while IsUnlocked reads the stored value without either. Nothing here waits: each
 * callback runs before the call that took it returns.
 */
#include "game/services/DesktopGamesService.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/Managers.h"
#include "game/persistence/PrefKeys.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsManager.h"

#include <cstdlib>

namespace game {
namespace {
constexpr std::string_view kAchievementPrefix = PrefKeys::ACHIEVEMENT_PREFIX;
}

std::function<void(const std::string&)>& DesktopGamesService::UnlockNotice() {
    static std::function<void(const std::string&)> notice;
    return notice;
}

// ShowAchievementsUI cuts the same prefix off again to list the ids, so both must go on using the
// one constant.
std::string DesktopGamesService::AchievementKey(std::string_view achievementId) {
    return std::string(kAchievementPrefix) + std::string(achievementId);
}

void DesktopGamesService::Initialize() {
    _initialized = true;
    engine::Log::Info("games service: desktop client ready (achievements kept on this machine)");
}

void DesktopGamesService::Authenticate(std::function<void(bool, std::string)> onDone) {
    if (!_initialized) {
        // Clears any earlier sign-in, so LocalUser does not stay authenticated after a refusal.
        _user = {};
        engine::Log::Warning("games service: sign-in before the client was initialised");
        if (onDone) onDone(false, "client not initialised");
        return;
    }
    const char* login = std::getenv("USER");
    _user.authenticated = true;
    // USER may be unset or empty; both give the name "player" and the id "local:player".
    _user.userName = login && *login ? login : "player";
    _user.id = "local:" + _user.userName;
    _user.state = "Offline";
    engine::Log::Info("games service: signed in locally");
    if (_debugLogging) engine::Log::Debug("games service: local user state {}", _user.state);
    if (onDone) onDone(true, "signed in on this machine");
}

void DesktopGamesService::ReportProgress(const std::string& achievementId, double progress,
                                         std::function<void(bool)> onDone) {
    if (!_user.authenticated || achievementId.empty()) {
        if (onDone) onDone(false);
        return;
    }
    // Partial progress is not stored but still counts as success: 40.0 answers true and leaves the
    // achievement locked. A repeated report of 100 also answers true, without a second save or
    // notice.
    if (progress >= 100.0 && !IsUnlocked(achievementId)) {
        engine::PlayerPrefs::SetInt(AchievementKey(achievementId), 1);
        // An unlock is kept at once: a crash before the next save must not lose it.
        engine::PlayerPrefs::Save();
        engine::Log::Info("games service: achievement {} unlocked", achievementId);
        if (UnlockNotice()) UnlockNotice()(achievementId);
    }
    if (onDone) onDone(true);
}

bool DesktopGamesService::IsUnlocked(const std::string& achievementId) const {
    return engine::PlayerPrefs::GetInt(AchievementKey(achievementId)) == 1;
}

void DesktopGamesService::ShowAchievementsUI() {
    if (auto* windows = Managers::WindowsManager()) {
        windows->OpenImmediate(WindowsSystem::Core::WindowsConstants::ACHIEVEMENTS);
        return;
    }
    std::string list;
    for (const std::string& key : engine::PlayerPrefs::Keys()) {
        // rfind from position 0 can match only at the start of the key, so this is a prefix test.
        // The value must be exactly 1, as in IsUnlocked.
        if (key.rfind(kAchievementPrefix, 0) != 0 || engine::PlayerPrefs::GetInt(key) != 1) continue;
        if (!list.empty()) list += ", ";
        list += key.substr(kAchievementPrefix.size());
    }
    engine::Log::Info("games service: achievements unlocked: {}", list.empty() ? "none yet" : list);
}

}  // namespace game
