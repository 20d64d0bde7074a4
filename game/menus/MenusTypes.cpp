/*
 * Puts the menu windows, screens and widgets into the engine's type registry in one call, together
 * with the economy types. Each class describes itself in its own RegisterType, and the single
 * function here only runs them one after another. Once the types are registered it connects two
 * outside callers to the menus: the level's HUD hooks and the achievement unlock notice.
 */
#include "game/menus/MenusTypes.h"

#include "game/economy/EconomyTypes.h"
#include "game/menus/AchievementToast.h"
#include "game/menus/AchievementsWindow.h"
#include "game/menus/CountryDataSO.h"
#include "game/menus/CountryLevels.h"
#include "game/menus/CountryView.h"
#include "game/menus/DebugPanel.h"
#include "game/menus/GameMessageWindow.h"
#include "game/menus/GameOptionsWindow.h"
#include "game/menus/HintWindow.h"
#include "game/menus/HUD.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/MenuOptionsWindow.h"
#include "game/menus/MoreGamesWindow.h"
#include "game/menus/PanelsSwitcher.h"
#include "game/menus/QuitGameWindow.h"
#include "game/menus/RateMeWindow.h"
#include "game/menus/SettingsWindow.h"
#include "game/menus/UICountrySelectScreen.h"
#include "game/menus/UILevelSelectButton.h"
#include "game/menus/UILevelSelectScreen.h"
#include "game/menus/UIMenuScreen.h"
#include "game/menus/UIZoomSlider.h"
#include "game/services/DesktopGamesService.h"

namespace game::menus {

// A new menu type needs its own line here, since nothing in this function discovers classes by
// itself.
void RegisterTypes() {
    game::economy::RegisterTypes();
    UIElement::RegisterType();
    UIMenuScreen::RegisterType();
    UIStartScreen::RegisterType();
    UICountrySelectScreen::RegisterType();
    UILevelSelectScreen::RegisterType();
    CountryDataSO::RegisterType();
    CountryView::RegisterType();
    UIBonusCountryButton::RegisterType();
    CountryLevels::RegisterType();
    UILevelSelectButton::RegisterType();
    MainMenuWindow::RegisterType();
    HUD::RegisterType();
    SettingsWindow::RegisterType();
    GameOptionsWindow::RegisterType();
    HintWindow::RegisterType();
    MenuOptionsWindow::RegisterType();
    QuitGameWindow::RegisterType();
    GameMessageWindow::RegisterType();
    PanelsSwitcher::RegisterType();
    DebugPanel::RegisterType();
    UIZoomSlider::RegisterType();
    AchievementsWindow::RegisterType();
    AchievementToast::RegisterType();
    RateMeWindow::RegisterType();
    MoreGamesWindow::RegisterType();
    HUD::InstallLevelHooks();
    // The service only hands over an achievement id, and this link turns it into a toast.
    // Assigning replaces the earlier notice, so a repeated call does not announce an unlock twice.
    // The lambda captures nothing and so depends on no window being alive.
    DesktopGamesService::UnlockNotice() = [](const std::string& id) { AchievementToast::Announce(id); };
}

}  // namespace game::menus
