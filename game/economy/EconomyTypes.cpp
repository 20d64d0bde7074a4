#include "game/economy/EconomyTypes.h"

#include "game/economy/CurrencyBalanceOperationWindow.h"
#include "game/economy/CurrencyBalanceSpendingWindow.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/SponsorBreakCard.h"
#include "game/economy/UITextGemsBalanceValue.h"
#include "game/economy/WatchAdsButton.h"
#include "game/economy/WatchAdsManager.h"
#include "game/services/DesktopAdvertService.h"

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
    CurrencyInitializer::InstallStartupHooks();
}

}  // namespace game::economy
