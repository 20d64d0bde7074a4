#pragma once
// The level screen: one panel of level buttons per country, the chosen one shown.
#include "game/menus/UIMenuScreen.h"

#include <vector>

namespace game {

class CountryLevels;
class CountryView;

class UILevelSelectScreen : public UIMenuScreen {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UILevelSelectScreen"; }

    /// Hides itself, parks its root below the screen and refreshes every panel's buttons.
    void Init() override;
    /// Shows the panel whose ID is the country's LevelsID (updated for it), hides the others.
    void OnCountryChoose(CountryView* country);
    CountryView* Country() const;
    const std::vector<engine::Ref<CountryLevels>>& CountriesLevels() const { return _countriesLevels; }

private:
    std::vector<engine::Ref<CountryLevels>> _countriesLevels;
    engine::Ref<CountryView> _country;
};

}  // namespace game
