/*
 * Registers the economy's component types for reflection, then installs the start-up hooks, so one
 * call to RegisterTypes prepares both and must come before start-up uses those hooks.
 */
#include "game/economy/EconomyTypes.h"

#include "game/economy/CurrencyBalanceOperationWindow.h"
#include "game/economy/CurrencyBalanceSpendingWindow.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/UITextGemsBalanceValue.h"

namespace game::economy {

void RegisterTypes() {
    CurrencyInitializer::RegisterType();
    CurrencyBalanceOperationWindow::RegisterType();
    CurrencyBalanceSpendingWindow::RegisterType();
    UITextGemsBalanceValue::RegisterType();
    CurrencyInitializer::InstallStartupHooks();
}

}  // namespace game::economy
