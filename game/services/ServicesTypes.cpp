/*
 * Registers both service components once; the static flag makes every later call return before
 * registering again.
 */
#include "game/services/ServicesTypes.h"

#include "game/services/MoreGamesWindowManager.h"
#include "game/services/WatchAdsTimer.h"

namespace game::services {

void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    MoreGamesWindowManager::RegisterType();
    WatchAdsTimer::RegisterType();
}

}  // namespace game::services
