#pragma once
// One country's panel of level buttons on the level screen; decides which levels are open.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

class CountryView;
class UILevelSelectButton;

class CountryLevels : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "CountryLevels"; }

    /// Gives the buttons the country's level numbers, then refreshes them.
    void UpdateLevels(const CountryView& country);
    /// Completed levels stay playable; the first not-yet-counted position is the one to play next.
    /// A level whose scene this build does not have shows as coming soon and is never next.
    void UpdateButtons();

    const std::vector<engine::Ref<UILevelSelectButton>>& LevelButtons();

    std::string ID;

private:
    std::shared_ptr<engine::Sprite> _levelUnlockedSprite;
    std::shared_ptr<engine::Sprite> _levelLockedSprite;
    std::shared_ptr<engine::Sprite> _levelCompletedSprite;
    std::shared_ptr<engine::Sprite> _levelComingSoonSprite;
    std::vector<engine::Ref<UILevelSelectButton>> _levelButtons;
    bool _buttonsFound = false;
};

}  // namespace game
