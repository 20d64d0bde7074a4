#pragma once
// A country button of the world map: the id of its level panel (also the id the menu finds the
// country by) and the country's data. Choose() is what the button's click calls.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>

namespace game {

class CountryDataSO;
class MainMenuWindow;

class CountryView : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "CountryView"; }

    /// Chooses this country on the menu window it belongs to.
    virtual void Choose();

    std::string LevelsID;
    std::shared_ptr<CountryDataSO> data;
};

/// The bonus country's button; it names its menu window and chooses itself when clicked.
class UIBonusCountryButton : public CountryView {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UIBonusCountryButton"; }

    void Choose() override;

private:
    engine::Ref<MainMenuWindow> _mainMenuWindow;
};

}  // namespace game
