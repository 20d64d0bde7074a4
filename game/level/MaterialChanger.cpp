/*
 * Applies one of several property presets to the Renderer found in Awake. Change, which designer
 * events can call through its registration, builds a property block from the chosen preset and
 * sets it on the renderer.
 */
#include "game/level/MaterialChanger.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Material.h"

namespace game {

void MaterialChanger::Awake() {
    _renderer.Reset(GetComponent<engine::Renderer>());
}

void MaterialChanger::Change(int presetIndex) {
    // The sign is tested first, so the later cast to size_t cannot turn a negative index into a
    // huge one.
    if (presetIndex < 0 || presetIndex >= static_cast<int>(_presets.size())) return;
    auto* renderer = _renderer.Get();
    if (!renderer) return;
    // A fresh block: properties the new preset does not name fall back to the material's.
    engine::MaterialPropertyBlock block;
    const Preset& preset = _presets[static_cast<size_t>(presetIndex)];
    for (const auto& c : preset.Colors) block.SetColor(c.Name, c.Value);
    for (const auto& f : preset.Floats) block.SetFloat(f.Name, f.Value);
    renderer->SetPropertyBlock(block);
}

void MaterialChanger::RegisterType() {
    // The nested structs are registered from the inside out, before the class whose _presets field
    // is built from them.
    engine::meta::Struct<ColorParameter>("MaterialChanger.ColorParameter")
        .Field("Name", &ColorParameter::Name)
        .Field("Value", &ColorParameter::Value);
    engine::meta::Struct<FloatParameter>("MaterialChanger.FloatParameter")
        .Field("Name", &FloatParameter::Name)
        .Field("Value", &FloatParameter::Value);
    engine::meta::Struct<Preset>("MaterialChanger.Preset")
        .Field("Colors", &Preset::Colors)
        .Field("Floats", &Preset::Floats);
    engine::meta::Class<MaterialChanger>("MaterialChanger")
        .Base<engine::Component>()
        .Field("_presets", &MaterialChanger::_presets)
        .Method("Change", &MaterialChanger::Change);
}

}  // namespace game
