/*
 * Holds the process-wide hook table and the fallback advert.
 */
#include "game/level/LevelHooks.h"

#include "engine/core/Log.h"

namespace game {

void DesktopLevelAdverts::ShowRewardedVideo() {
    engine::Log::Info("Ads: rewarded video not ready");
    OnAdsFailed.Invoke();
}

LevelHooks& Hooks() {
    static LevelHooks hooks;
    return hooks;
}

void ResetHooks() {
    Hooks() = LevelHooks{};
}

ILevelAdverts& Adverts() {
    auto& h = Hooks();
    // ResetHooks empties this slot, so the next call makes a new desktop advert.
    if (!h.adverts) h.adverts = std::make_shared<DesktopLevelAdverts>();
    return *h.adverts;
}

}  // namespace game
