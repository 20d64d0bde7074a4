/*
 * Registers the service components of the game with the type system, one RegisterType call after
 * another. A static flag makes every call after the first return without effect.
 */
#include "game/services/ServicesTypes.h"

#include "game/services/AchievementsButton.h"
#include "game/services/AchievementsManager.h"
#include "game/services/GetAchievement.h"
#include "game/services/MoreGamesWindowManager.h"
#include "game/services/PushNotifications.h"
#include "game/services/RateMeWindowManager.h"
#include "game/services/RemoteLogger.h"
#include "game/services/UIButtonShowMoreGamesWindow.h"
#include "game/services/WatchAdsTimer.h"

namespace game::services {

void RegisterTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a call made from within one of them would return at once
    // too.
    done = true;
    AchievementsManager::RegisterType();
    GetAchievement::RegisterType();
    AchievementsButton::RegisterType();
    MoreGamesWindowManager::RegisterType();
    UIButtonShowMoreGamesWindow::RegisterType();
    RateMeWindowManager::RegisterType();
    RemoteLogger::RegisterType();
    PushNotifications::RegisterType();
    WatchAdsTimer::RegisterType();
}

}  // namespace game::services
