#pragma once
// Text variants a designer event switches between, shown as written.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

class TextChanger : public engine::Component {
public:
    const char* TypeName() const override { return "TextChanger"; }
    static void RegisterType();

    void Change(int index);

    std::vector<std::string> TextArray;

protected:
    void Awake() override;

private:
    engine::Ref<engine::ui::Text> _text;
};

}  // namespace game
