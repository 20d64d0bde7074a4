#pragma once
// Placed in a scene: its designer events unlock one achievement (a rescue, the origami model).
#include "engine/core/Component.h"

namespace game {

class GetAchievement : public engine::Component {
public:
    enum class AchievementType {
        LifeSavingSafari = 0,
        NaturesHelper = 1,
        ExperiencedRanger = 2,
        OrigamiMaster = 3,
        WorldSaviour = 4,
        Genius = 5,
    };

    static void RegisterType();
    const char* TypeName() const override { return "GetAchievement"; }

    /// Unlocks the achievement `_AchievementType` names.
    void TryGetAchievement();

    AchievementType _AchievementType = AchievementType::LifeSavingSafari;
};

}  // namespace game
