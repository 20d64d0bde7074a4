#pragma once
// The run's currency manager: owns the gems balance and the watch-adverts window instance.
// A plain object made once during start-up and reached as CurrencyInitializer::CurrencyManager().
// Gems granted in an earlier run whose window never closed arrive when it is made.
#include "engine/core/Ref.h"
#include "game/economy/Balance.h"

#include <memory>

namespace engine {
class GameObject;
class Prefab;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class CurrencyManager {
public:
    /// What the player hears when the gems balance rises and falls.
    static constexpr const char* kGemGainedSound = "gem_gained";
    static constexpr const char* kGemSpentSound = "gem_spent";

    CurrencyManager(std::shared_ptr<engine::Prefab> balanceOperationWindow,
                    std::shared_ptr<engine::Prefab> balanceSpendingWindow,
                    std::shared_ptr<engine::Prefab> watchAdsWindow, engine::Transform* windowsParent,
                    std::shared_ptr<engine::Sprite> gemImage);

    Balance gemsBalance;

    /// Where balance windows are made: the given parent, else the scene controller's windows root.
    engine::Transform* WindowsParent() const;

    /// Makes the watch-adverts window unless one is live (at most one instance).
    void ShowWatchAdsWindow();
    /// Destroys the live watch-adverts window, if any.
    void HideWatchAdsWindow();
    engine::GameObject* WatchAdsWindowObject() const;
    void SetWatchAdsWindowObject(engine::GameObject* window);

private:
    engine::Ref<engine::Transform> _windowsParent;
    std::shared_ptr<engine::Prefab> _watchAdsWindow;
    engine::Ref<engine::GameObject> _watchAdsWindowObject;
};

}  // namespace game
