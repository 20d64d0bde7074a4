#pragma once
// Makes a button click audibly: put it on the button's object.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <cstdint>

namespace game {

class ClickSound : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "ClickSound"; }

    /// Plays the button click (through the sound manager, so it follows the sound setting).
    void Click();

    /// The button on the same object (found when left empty).
    engine::Ref<engine::ui::Button> _button;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    uint64_t _listener = 0;
};

}  // namespace game
