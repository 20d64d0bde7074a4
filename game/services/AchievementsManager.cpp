/*
 * Reports achievements to the active games service as fully reached. The methods named after
 * achievements pass a fixed id, while Unlock looks the id up by operation name in the table from
 * All; both ways meet in UnlockAchievement. The outcome ends in OnReportProgress, which logs it,
 * and a failed report is not repeated or stored here.
 */
#include "game/services/AchievementsManager.h"

#include "engine/core/Log.h"
#include "game/core/SingletonType.h"
#include "game/services/GamesService.h"

namespace game {

void AchievementsManager::RegisterType() {
    SingletonClass<AchievementsManager>("AchievementsManager");
}

const std::array<AchievementInfo, 7>& AchievementsManager::All() {
    // Built once on the first call and kept until the program ends, so the pointers Find returns
    // into it stay valid.
    static const std::array<AchievementInfo, 7> all = {{
        {"NoviceSaviour", AchievementIds::achievement_novice_saviour, "ACHIEVEMENT_NOVICE_SAVIOUR",
         "ACHIEVEMENT_NOVICE_SAVIOUR_HOW", "ui/badge_novice_saviour"},
        {"LifeSavingSafari", AchievementIds::achievement_life_saving_safari, "ACHIEVEMENT_LIFE_SAVING_SAFARI",
         "ACHIEVEMENT_LIFE_SAVING_SAFARI_HOW", "ui/badge_life_saving_safari"},
        {"NaturesHelper", AchievementIds::achievement_natures_helper, "ACHIEVEMENT_NATURES_HELPER",
         "ACHIEVEMENT_NATURES_HELPER_HOW", "ui/badge_natures_helper"},
        {"ExperiencedRanger", AchievementIds::achievement_experienced_ranger, "ACHIEVEMENT_EXPERIENCED_RANGER",
         "ACHIEVEMENT_EXPERIENCED_RANGER_HOW", "ui/badge_experienced_ranger"},
        {"WorldSaviour", AchievementIds::achievement_world_saviour, "ACHIEVEMENT_WORLD_SAVIOUR",
         "ACHIEVEMENT_WORLD_SAVIOUR_HOW", "ui/badge_world_saviour"},
        {"Genius", AchievementIds::achievement_genius, "ACHIEVEMENT_GENIUS", "ACHIEVEMENT_GENIUS_HOW",
         "ui/badge_genius"},
        {"OrigamiMaster", AchievementIds::achievement_origami_master, "ACHIEVEMENT_ORIGAMI_MASTER",
         "ACHIEVEMENT_ORIGAMI_MASTER_HOW", "ui/badge_origami_master"},
    }};
    return all;
}

// Accepts either kind of name and returns the first entry that matches exactly, or null.
const AchievementInfo* AchievementsManager::Find(std::string_view operationOrId) {
    for (const AchievementInfo& a : All())
        if (a.operation == operationOrId || a.id == operationOrId) return &a;
    return nullptr;
}

void AchievementsManager::NoviceSaviour() { UnlockAchievement(std::string(AchievementIds::achievement_novice_saviour)); }
void AchievementsManager::LifeSavingSafari() {
    UnlockAchievement(std::string(AchievementIds::achievement_life_saving_safari));
}
void AchievementsManager::NaturesHelper() { UnlockAchievement(std::string(AchievementIds::achievement_natures_helper)); }
void AchievementsManager::ExperiencedRanger() {
    UnlockAchievement(std::string(AchievementIds::achievement_experienced_ranger));
}
void AchievementsManager::WorldSaviour() { UnlockAchievement(std::string(AchievementIds::achievement_world_saviour)); }
void AchievementsManager::Genius() { UnlockAchievement(std::string(AchievementIds::achievement_genius)); }
void AchievementsManager::OrigamiMaster() { UnlockAchievement(std::string(AchievementIds::achievement_origami_master)); }

bool AchievementsManager::Unlock(std::string_view operation) {
    const AchievementInfo* info = Find(operation);
    // Find also matches ids, so the second test turns away a caller who passes an id instead of an
    // operation name.
    if (!info || info->operation != operation) {
        engine::Log::Warning("Achievement: no achievement named '{}'", operation);
        return false;
    }
    UnlockAchievement(std::string(info->id));
    // True means that the name was known and the report was handed on, not that the service
    // accepted it; that result reaches only the log.
    return true;
}

void AchievementsManager::UnlockAchievement(const std::string& id) {
    IGamesService* service = GamesService::Active();
    // Without a service the failure is logged at once, through the same path as a refused report.
    if (!service) {
        OnReportProgress(id, false);
        return;
    }
    // The callback holds its own copy of id, because the reference may no longer be valid if the
    // service answers after this method has returned.
    service->ReportProgress(id, 100.0, [id](bool success) { OnReportProgress(id, success); });
}

void AchievementsManager::OnReportProgress(const std::string& id, bool success) {
    engine::Log::Info("Achievement unlock: {}", success ? "True" : "False");
    // The id is logged only for a failure and at debug level; the line above gives the result
    // without it.
    if (!success) engine::Log::Debug("Achievement unlock: {} was not reported", id);
}

}  // namespace game
