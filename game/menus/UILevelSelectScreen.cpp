/*
 * Switches between the countries' level panels by comparing each panel's ID with the chosen
 * country's LevelsID. The choice is remembered for Country().
 */
#include "game/menus/UILevelSelectScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "game/menus/CountryLevels.h"
#include "game/menus/CountryView.h"

namespace game {

void UILevelSelectScreen::RegisterType() {
    engine::meta::Class<UILevelSelectScreen>("UILevelSelectScreen")
        .Base<UIMenuScreen>()
        .Field("_countriesLevels", &UILevelSelectScreen::_countriesLevels);
}

CountryView* UILevelSelectScreen::Country() const {
    return _country.Get();
}

void UILevelSelectScreen::Init() {
    UIMenuScreen::Init();
    // Parked at the hidden height, so the first Show has a distance to slide.
    if (auto* root = _root.Get()) root->SetAnchoredPosition({0.0f, kHiddenY});
    for (auto& panel : _countriesLevels)
        if (CountryLevels* levels = panel.Get()) levels->UpdateButtons();
}

void UILevelSelectScreen::OnCountryChoose(CountryView* country) {
    _country.Reset(country);
    for (auto& panel : _countriesLevels) {
        CountryLevels* levels = panel.Get();
        if (!levels) continue;
        // A null country matches no panel, so passing null hides them all and clears the
        // remembered choice.
        const bool chosen = country && levels->ID == country->LevelsID;
        levels->gameObject()->SetActive(chosen);
        // Only the chosen panel is brought up to date here; the others wait until they are chosen.
        if (chosen) levels->UpdateLevels(*country);
    }
}

}  // namespace game
