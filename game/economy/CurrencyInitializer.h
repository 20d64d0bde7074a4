#pragma once
// The start scene's maker of the currency manager. Initialize() runs once from the start-up
// sequence; the manager then lives in a static slot for the whole run. Without this component
// in the start scene the start-up uses the default window templates (DefaultInitialize).
#include "engine/core/Component.h"
#include "game/economy/CurrencyManager.h"

#include <memory>

namespace engine {
class Prefab;
class Sprite;
}  // namespace engine

namespace game {

class CurrencyInitializer : public engine::Component {
public:
    /// Content paths of the default gem windows and picture.
    static constexpr const char* kOperationWindowPath = "windows/hud/GemsOperationWindow";
    static constexpr const char* kSpendingWindowPath = "windows/hud/GemsSpendingWindow";
    static constexpr const char* kWatchAdsWindowPath = "windows/hud/WatchAdsWindow";
    static constexpr const char* kGemImagePath = "ui/icon_gem";

    static void RegisterType();
    const char* TypeName() const override { return "CurrencyInitializer"; }

    /// The run's manager; null until Initialize has run.
    static game::CurrencyManager* CurrencyManager() { return _currencyManager.get(); }
    /// Installs a manager (tests); null forgets it.
    static void SetCurrencyManager(std::unique_ptr<game::CurrencyManager> manager);

    /// Makes the manager from this component's templates (once per run; a second call keeps the first).
    void Initialize();
    /// Makes the manager from the default templates, when no initializer is in the start scene.
    static void DefaultInitialize();
    /// Puts the start-up hooks (manager creation, start gift) in place.
    static void InstallStartupHooks();

protected:
    void Awake() override;

private:
    static void Create(std::shared_ptr<engine::Prefab> operation, std::shared_ptr<engine::Prefab> spending,
                       std::shared_ptr<engine::Prefab> watchAds, std::shared_ptr<engine::Sprite> gem);

    std::shared_ptr<engine::Sprite> _GemImage;
    std::shared_ptr<engine::Prefab> _BalanceOperationWindow;
    std::shared_ptr<engine::Prefab> _BalanceSpendingWindow;
    std::shared_ptr<engine::Prefab> _WatchAdsWindow;

    static inline std::unique_ptr<game::CurrencyManager> _currencyManager;
};

}  // namespace game
