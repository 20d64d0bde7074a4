/*
 * Opens the achievements screen of the active games service when its local user is signed in.
 */
#include "game/services/AchievementsButton.h"

#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/services/GamesService.h"

namespace game {

void AchievementsButton::RegisterType() {
    engine::meta::Class<AchievementsButton>("AchievementsButton")
        .Base<engine::Component>()
        .Method("Show", &AchievementsButton::Show);
}

void AchievementsButton::Show() {
    IGamesService* service = GamesService::Active();
    // The null test must come first, as LocalUser is called on the service. Either failure is
    // logged and nothing opens.
    if (!service || !service->LocalUser().authenticated) {
        engine::Log::Info("achievements: not signed in to the games service");
        return;
    }
    service->ShowAchievementsUI();
}

}  // namespace game
