/*
 * Passes a click on a country button to the MainMenuWindow, handing over the button itself. The
 * plain button searches its parents for the menu; the bonus one tries its own reference first and
 * falls back to that search.
 */
#include "game/menus/CountryView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/menus/CountryDataSO.h"
#include "game/menus/MainMenuWindow.h"

namespace game {

void CountryView::RegisterType() {
    engine::meta::Class<CountryView>("CountryView")
        .Base<engine::Component>()
        .Field("LevelsID", &CountryView::LevelsID)
        .Field("data", &CountryView::data)
        .Method("Choose", &CountryView::Choose);
}

void CountryView::Choose() {
    if (auto* menu = gameObject()->GetComponentInParent<MainMenuWindow>())
        menu->ChooseCountry(this);
    else
        engine::Log::Warning("menu: country {} is not inside the main menu", LevelsID);
}

void UIBonusCountryButton::RegisterType() {
    // Choose is not registered again: the base registers a pointer to a virtual method, which
    // calls the override.
    engine::meta::Class<UIBonusCountryButton>("UIBonusCountryButton")
        .Base<CountryView>()
        .Field("_mainMenuWindow", &UIBonusCountryButton::_mainMenuWindow);
}

void UIBonusCountryButton::Choose() {
    if (MainMenuWindow* menu = _mainMenuWindow.Get())
        menu->ChooseCountry(this);
    else
        CountryView::Choose();
}

}  // namespace game
