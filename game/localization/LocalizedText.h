#pragma once
// A label that shows the text of a key in the current language and refills itself whenever the
// language changes. It fills the labels on its own object (found there when not set).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/localization/ILocalizable.h"
#include "game/localization/LanguageCode.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace game {

class LocalizedText : public engine::Component, public ILocalizable {
public:
    static void RegisterType();
    const char* TypeName() const override { return "LocalizedText"; }

    std::string Key;
    ESheet Sheet = ESheet::Interface;

    void Localize() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// The label that shows markup (colours, bold).
    engine::Ref<engine::ui::Text> _Text;
    /// The plain label.
    engine::Ref<engine::ui::Text> _DefaultText;
};

}  // namespace game
