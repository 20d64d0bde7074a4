/*
 * Creates and owns the run's currency manager and connects it to start-up. Start-up calls a hook
 * that builds the manager, either from the templates on a scene component or from assets loaded by
 * path. Both ways meet in Create, where the first call wins. A second hook presents the start
 * gift, using the pending amount to carry the gems until the window closes.
 */
#include "game/economy/CurrencyInitializer.h"

#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "game/economy/CurrencyManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/startup/GameInitializer.h"
#include "game/startup/UIMainController.h"

namespace game {

void CurrencyInitializer::RegisterType() {
    engine::meta::Class<CurrencyInitializer>("CurrencyInitializer")
        .Base<engine::Component>()
        .Field("_GemImage", &CurrencyInitializer::_GemImage)
        .Field("_BalanceOperationWindow", &CurrencyInitializer::_BalanceOperationWindow)
        .Field("_BalanceSpendingWindow", &CurrencyInitializer::_BalanceSpendingWindow)
        .Field("_WatchAdsWindow", &CurrencyInitializer::_WatchAdsWindow)
        .Method("Initialize", &CurrencyInitializer::Initialize);
}

// Replaces the owned manager and destroys the previous one, so pointers to it must not be kept.
// After a null is passed, Create can build a new one.
void CurrencyInitializer::SetCurrencyManager(std::unique_ptr<game::CurrencyManager> manager) {
    _currencyManager = std::move(manager);
}

void CurrencyInitializer::Create(std::shared_ptr<engine::Prefab> operation,
                                 std::shared_ptr<engine::Prefab> spending,
                                 std::shared_ptr<engine::Prefab> watchAds,
                                 std::shared_ptr<engine::Sprite> gem) {
    if (_currencyManager) return;  // one manager per run
    UIMainController* ui = UIMainController::Instance();
    // Inside this class CurrencyManager names the static accessor, hence the game:: in front of
    // the type. Without a UIMainController the manager gets a null windows root.
    _currencyManager = std::make_unique<game::CurrencyManager>(
        std::move(operation), std::move(spending), std::move(watchAds), ui ? ui->WindowsRoot() : nullptr,
        std::move(gem));
    engine::Log::Info("gems: balance {}", _currencyManager->gemsBalance.Value());
}

void CurrencyInitializer::Initialize() {
    Create(_BalanceOperationWindow, _BalanceSpendingWindow, _WatchAdsWindow, _GemImage);
}

void CurrencyInitializer::DefaultInitialize() {
    auto& assets = engine::AssetDatabase::Get();
    Create(assets.Load<engine::Prefab>(kOperationWindowPath),
           assets.Load<engine::Prefab>(kSpendingWindowPath), assets.Load<engine::Prefab>(kWatchAdsWindowPath),
           assets.Load<engine::Sprite>(kGemImagePath));
}

// A start scene that carries this component hands start-up its templates.
void CurrencyInitializer::Awake() {
    // The hook can outlive this component, for example after a scene change, so it holds a Ref and
    // falls back to the default assets.
    engine::Ref<CurrencyInitializer> self(this);
    GameInitializer::CurrencyInitialize() = [self] {
        if (auto* initializer = self.Get())
            initializer->Initialize();
        else
            DefaultInitialize();
    };
}

void CurrencyInitializer::InstallStartupHooks() {
    // Fills the hook only when it is empty, so a component that woke earlier keeps its own; one
    // that wakes later overwrites this default.
    if (!GameInitializer::CurrencyInitialize())
        GameInitializer::CurrencyInitialize() = [] { DefaultInitialize(); };
    // The start gift reaches the balance once the player has closed its window; until then it
    // is kept as pending, beside the mark that it was granted.
    UIMainController::StartGiftPresenter() = [](int amount, const std::string& title) {
        game::CurrencyManager* manager = CurrencyManager();
        if (!manager) {
            engine::Log::Warning("gems: no currency manager; the start gift goes straight to the store");
            // This temporary balance needs only its two keys: Add works from the stored amount, so
            // the gift is added to what is there, and no window is opened.
            Balance(nullptr, nullptr, nullptr, nullptr, std::string(PrefKeys::GEMS_BALANCE),
                    std::string(PrefKeys::GEMS_PENDING))
                .Add(amount);
            return;
        }
        // Pending is stored before the window opens, so the gift is kept even if the window cannot
        // be made or the run ends while it is open.
        manager->gemsBalance.AddPending(amount);
        manager->gemsBalance.ShowOperationWindow(title, amount, [amount] {
            // The manager is looked up again because it may have been replaced since. A gift of 10
            // moves at most 10, leaving other pending gems in place.
            if (game::CurrencyManager* m = CurrencyManager()) m->gemsBalance.ReceivePending(amount);
        });
    };
}

}  // namespace game
