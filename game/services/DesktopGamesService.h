#pragma once
// The games service of the desktop build: the player is signed in locally as the user of the
// machine, achievements are kept in the preference store ("achievement:" + id = 1), the
// service's achievements screen is the game's window "Achievements" (a log line without a
// window manager), and a first unlock shows the notice the menus install.
#include "game/services/IGamesService.h"

#include <functional>
#include <string>
#include <string_view>

namespace game {

class DesktopGamesService final : public IGamesService {
public:
    /// Preference key of one unlocked achievement.
    static std::string AchievementKey(std::string_view achievementId);

    /// Shows the short notice of an achievement unlocked for the first time.
    static std::function<void(const std::string& achievementId)>& UnlockNotice();

    void SetDebugLogging(bool on) override { _debugLogging = on; }
    void Initialize() override;
    void Authenticate(std::function<void(bool, std::string)> onDone) override;
    const GamesServiceUser& LocalUser() const override { return _user; }
    void ReportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> onDone) override;
    bool IsUnlocked(const std::string& achievementId) const override;
    void ShowAchievementsUI() override;

private:
    bool _debugLogging = false;
    bool _initialized = false;
    GamesServiceUser _user;
};

}  // namespace game
