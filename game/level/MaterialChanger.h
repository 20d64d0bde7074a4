#pragma once
// Material presets a designer event switches between on one renderer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace game {

class MaterialChanger : public engine::Component {
public:
    struct ColorParameter {
        std::string Name;
        engine::Color Value{1.0f};
    };
    struct FloatParameter {
        std::string Name;
        float Value = 0.0f;
    };
    struct Preset {
        std::vector<ColorParameter> Colors;
        std::vector<FloatParameter> Floats;
    };

    const char* TypeName() const override { return "MaterialChanger"; }
    static void RegisterType();

    /// Replaces the renderer's overrides with preset i (out of range: nothing).
    void Change(int presetIndex);

    std::vector<Preset> _presets;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Renderer> _renderer;
};

}  // namespace game
