/*
 * Answers advert calls without a network: initialisation completes on the spot, while Load and
 * Show only log and leave IsReady at false.
 */
#include "game/services/DesktopAdvertService.h"

#include "engine/core/Log.h"

namespace game {

void DesktopAdvertService::Initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                                      IAdsInitializationListener* listener) {
    // Set before the callback, so a listener that asks IsInitialized() from within it gets true.
    _initialized = true;
    engine::Log::Info("adverts: desktop service for game {} (test mode {}, per-placement loading {})", gameId,
                      testMode, enablePerPlacementLoad);
    // Runs synchronously, before Initialize returns; a null listener is allowed.
    if (listener) listener->OnInitializationComplete();
}

void DesktopAdvertService::Load(const std::string& placementId) {
    engine::Log::Info("adverts: load {}: not ready (no advert network on desktop)", placementId);
}

bool DesktopAdvertService::IsReady(const std::string&) const {
    return false;
}

void DesktopAdvertService::Show(const std::string& placementId) {
    engine::Log::Info("adverts: show {}: not ready", placementId);
}

}  // namespace game
