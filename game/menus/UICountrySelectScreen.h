#pragma once
// The world map: one button per country.
#include "game/menus/UIMenuScreen.h"

#include <string>
#include <vector>

namespace game {

class CountryView;

class UICountrySelectScreen : public UIMenuScreen {
public:
    static constexpr const char* defaultID = "default";

    static void RegisterType();
    const char* TypeName() const override { return "UICountrySelectScreen"; }

    /// Hides itself and collects the country buttons under its root.
    void Init() override;
    /// The first country whose LevelsID is `id`, or null.
    CountryView* GetCountryWithID(const std::string& id) const;
    std::vector<CountryView*> Countries() const;

protected:
    float HiddenX(float) const override { return 0.0f; }

private:
    std::vector<engine::Ref<CountryView>> _countries;
};

}  // namespace game
