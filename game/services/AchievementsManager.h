#pragma once
// The seven achievements of the games service. Every operation is static: a level's completion
// and the scenes' achievement events reach them without an instance.
#include "game/core/MonoSingleton.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

/// The games service's identifiers of the achievements (configuration of the service account).
namespace AchievementIds {
inline constexpr std::string_view achievement_novice_saviour = "bq_ach_novice_saviour";
inline constexpr std::string_view achievement_life_saving_safari = "bq_ach_life_saving_safari";
inline constexpr std::string_view achievement_natures_helper = "bq_ach_natures_helper";
inline constexpr std::string_view achievement_experienced_ranger = "bq_ach_experienced_ranger";
inline constexpr std::string_view achievement_world_saviour = "bq_ach_world_saviour";
inline constexpr std::string_view achievement_genius = "bq_ach_genius";
inline constexpr std::string_view achievement_origami_master = "bq_ach_origami_master";
}  // namespace AchievementIds

/// One achievement as the game shows it: its operation, its service id, the interface texts of
/// its name and of how it is earned, and its badge picture.
struct AchievementInfo {
    std::string_view operation;
    std::string_view id;
    std::string_view nameKey;
    std::string_view howKey;
    std::string_view badgeSprite;
};

class AchievementsManager : public MonoSingleton<AchievementsManager> {
public:
    static void RegisterType();
    const char* TypeName() const override { return "AchievementsManager"; }

    /// All seven, in the order the achievements window shows them.
    static const std::array<AchievementInfo, 7>& All();
    /// The achievement of an operation name ("Genius") or of a service id; nullptr if none.
    static const AchievementInfo* Find(std::string_view operationOrId);

    static void NoviceSaviour();
    static void LifeSavingSafari();
    static void NaturesHelper();
    static void ExperiencedRanger();
    static void WorldSaviour();
    static void Genius();
    static void OrigamiMaster();

    /// Unlocks by operation name (what a level's completion names); false for an unknown name.
    static bool Unlock(std::string_view operation);
    /// Reports the achievement complete to the active games service.
    static void UnlockAchievement(const std::string& id);
    static void OnReportProgress(const std::string& id, bool success);
};

}  // namespace game
