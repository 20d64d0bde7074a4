/*
 * Starts the active advert service on construction, passing itself as the listener, and logs how
 * initialisation went.
 */
#include "game/services/AdsManager.h"

#include "engine/core/Log.h"
#include "game/services/AdvertService.h"

namespace game {

std::string AdsManager::GameID() {
#if defined(__APPLE__)
    return IOS_GAME_ID;
#else
    return ANDROID_GAME_ID;
#endif
}

AdsManager::AdsManager() {
    // The desktop service calls back before Initialize returns, so OnInitializationComplete can
    // run inside this constructor.
    AdvertService::Active().Initialize(GameID(), TEST_MODE, ENABLE_PER_PLACEMENT_MODE, this);
}

void AdsManager::OnInitializationComplete() {
    engine::Log::Info("adverts: initialisation complete");
}

void AdsManager::OnInitializationFailed(const std::string& error, const std::string& message) {
    engine::Log::Error("adverts: initialisation failed: {} - {}", error, message);
}

}  // namespace game
