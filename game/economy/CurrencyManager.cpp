/*
 * Holds the run's gems balance together with the watch-adverts window. Construction settles the
 * balance first: it is brought up to date, gems pending from an earlier run are paid in, and only
 * then does the sound listener attach. The window methods share one reference, which tells whether
 * a window is live and is emptied when the window is hidden.
 */
#include "game/economy/CurrencyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Prefab.h"
#include "game/audio/SoundManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/startup/UIMainController.h"

namespace game {

// gemsBalance is declared ahead of the window members and so is built first; WindowsParent() must
// not be called through the pointer passed here until those members exist.
CurrencyManager::CurrencyManager(std::shared_ptr<engine::Prefab> balanceOperationWindow,
                                 std::shared_ptr<engine::Prefab> balanceSpendingWindow,
                                 std::shared_ptr<engine::Prefab> watchAdsWindow,
                                 engine::Transform* windowsParent, std::shared_ptr<engine::Sprite> gemImage)
    : gemsBalance(this, std::move(balanceOperationWindow), std::move(balanceSpendingWindow),
                  std::move(gemImage), std::string(PrefKeys::GEMS_BALANCE), std::string(PrefKeys::GEMS_PENDING)),
      _windowsParent(windowsParent),
      _watchAdsWindow(std::move(watchAdsWindow)) {
    gemsBalance.UpdateBalance();
    if (const int pending = gemsBalance.Pending(); pending > 0) {
        engine::Log::Info("gems: {} granted in an earlier run arrive now", pending);
        gemsBalance.ReceivePending(pending);
    }
    // Gems are heard as they arrive and as they go.
    gemsBalance.BalanceChanged.Add([last = gemsBalance.Value()](int value) mutable {
        // last starts from the value after the pending gems were paid in, so this listener is
        // silent for them. From 10, a value of 15 plays the gain sound; a second 15 plays nothing.
        if (value > last) SoundManager::PlayIfAny(kGemGainedSound);
        if (value < last) SoundManager::PlayIfAny(kGemSpentSound);
        last = value;
    });
}

engine::Transform* CurrencyManager::WindowsParent() const {
    if (engine::Transform* parent = _windowsParent.Get()) return parent;
    // The windows root outlives scenes, but a test or a late start-up may set it after us.
    UIMainController* ui = UIMainController::Instance();
    return ui ? ui->WindowsRoot() : nullptr;
}

engine::GameObject* CurrencyManager::WatchAdsWindowObject() const {
    return _watchAdsWindowObject.Get();
}
void CurrencyManager::SetWatchAdsWindowObject(engine::GameObject* window) {
    _watchAdsWindowObject.Reset(window);
}

void CurrencyManager::ShowWatchAdsWindow() {
    if (_watchAdsWindowObject) return;
    if (!_watchAdsWindow) {
        engine::Log::Warning("gems: no watch-adverts window template");
        return;
    }
    _watchAdsWindowObject.Reset(engine::Instantiate(*_watchAdsWindow, WindowsParent()));
}

void CurrencyManager::HideWatchAdsWindow() {
    if (engine::GameObject* window = _watchAdsWindowObject.Get()) engine::Destroy(window);
    // Emptied at once, so a following ShowWatchAdsWindow makes a new window whenever the destroy
    // takes effect.
    _watchAdsWindowObject.Reset();
}

}  // namespace game
