#include "game/economy/EconomyTypes.h"

#include "game/economy/CurrencyBalanceOperationWindow.h"
#include "game/economy/CurrencyBalanceSpendingWindow.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/SponsorBreakCard.h"
#include "game/economy/UITextGemsBalanceValue.h"
#include "game/economy/WatchAdsButton.h"
#include "game/economy/WatchAdsManager.h"
#include "game/services/DesktopAdvertService.h"
#include "game/startup/UIMainController.h"

namespace game::economy {

void RegisterTypes() {
    CurrencyInitializer::RegisterType();
    CurrencyBalanceOperationWindow::RegisterType();
    CurrencyBalanceSpendingWindow::RegisterType();
    UITextGemsBalanceValue::RegisterType();
    WatchAdsManager::RegisterType();
    WatchAdsButton::RegisterType();
    SponsorBreakCard::RegisterType();
    // The desktop's advert provider shows its sponsor breaks with the card.
    DesktopAdvertService::SetPresenter(&SponsorBreakCard::Present);
    // The back key belongs to a running break, as on a phone: it gives a rewarded one up and
    // skips one after a level once it may be skipped; nothing under the card hears it.
    UIMainController::BackKeyTakenOverWindows() = [] {
        SponsorBreakCard* card = SponsorBreakCard::Live();
        if (!card) return false;
        card->Skip();
        return true;
    };
    CurrencyInitializer::InstallStartupHooks();
}

}  // namespace game::economy
