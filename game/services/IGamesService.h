#pragma once
// The games service the game signs in to and reports achievements to. The desktop build has a
// local implementation; phone builds put theirs beside it.
#include <functional>
#include <string>

namespace game {

/// The signed-in player as the service reports it.
struct GamesServiceUser {
    bool authenticated = false;
    std::string userName;
    std::string id;
    /// "Online", "Offline" or "Unknown".
    std::string state = "Unknown";
};

class IGamesService {
public:
    virtual ~IGamesService() = default;

    /// Verbose service logging (kept out of release builds by the log itself).
    virtual void SetDebugLogging(bool on) = 0;
    /// Prepares the client with its default configuration.
    virtual void Initialize() = 0;
    /// Starts sign-in; `onDone(authenticated, message)` runs when the service answers.
    virtual void Authenticate(std::function<void(bool, std::string)> onDone) = 0;
    virtual const GamesServiceUser& LocalUser() const = 0;
    /// Reports progress (0..100) of an achievement; `onDone(success)` when the service answers.
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool)> onDone) = 0;
    virtual bool IsUnlocked(const std::string& achievementId) const = 0;
    /// Shows the service's own achievements screen.
    virtual void ShowAchievementsUI() = 0;
};

}  // namespace game
