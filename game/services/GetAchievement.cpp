/*
 * Lets a scene object unlock one achievement: RegisterType exposes the field and the method by
 * name to reflection, and TryGetAchievement passes the chosen value on to the matching static
 * operation of AchievementsManager.
 */
#include "game/services/GetAchievement.h"

#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/services/AchievementsManager.h"

namespace game {

void GetAchievement::RegisterType() {
    // The names are plain strings, so renaming an enumerator does not change them. NoviceSaviour
    // has no value here and cannot be unlocked through this component.
    engine::meta::Enum<AchievementType>("GetAchievement.AchievementType")
        .Value("LifeSavingSafari", AchievementType::LifeSavingSafari)
        .Value("NaturesHelper", AchievementType::NaturesHelper)
        .Value("ExperiencedRanger", AchievementType::ExperiencedRanger)
        .Value("OrigamiMaster", AchievementType::OrigamiMaster)
        .Value("WorldSaviour", AchievementType::WorldSaviour)
        .Value("Genius", AchievementType::Genius);
    engine::meta::Class<GetAchievement>("GetAchievement")
        .Base<engine::Component>()
        .Field("_AchievementType", &GetAchievement::_AchievementType)
        .Method("TryGetAchievement", &GetAchievement::TryGetAchievement);
}

void GetAchievement::TryGetAchievement() {
    switch (_AchievementType) {
        case AchievementType::LifeSavingSafari: AchievementsManager::LifeSavingSafari(); return;
        case AchievementType::NaturesHelper: AchievementsManager::NaturesHelper(); return;
        case AchievementType::ExperiencedRanger: AchievementsManager::ExperiencedRanger(); return;
        case AchievementType::OrigamiMaster: AchievementsManager::OrigamiMaster(); return;
        case AchievementType::WorldSaviour: AchievementsManager::WorldSaviour(); return;
        case AchievementType::Genius: AchievementsManager::Genius(); return;
    }
    // Reached only when the field holds a number outside the enumeration, such as 6, since each
    // case returns.
    engine::Log::Warning("GetAchievement: unknown achievement type {}", int(_AchievementType));
}

}  // namespace game
