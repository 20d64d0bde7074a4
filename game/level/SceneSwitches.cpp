/*
 * Carries out scene changes that designer events ask for: material presets, texts, the timed
 * hiding of renderers and the deactivating of an object. The two changers look up a component in
 * Awake and write to it by index. HideLevelObjects works over time: Start collects its renderers,
 * HideObjects starts a routine that waits, and a tween then moves progress from 0 to 1, with
 * SetProgress writing the curve's value to each renderer. EventGameObject has only its
 * registration here.
 */
#include "game/level/SceneSwitches.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/routine/WaitInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace game {

void MaterialChanger::Awake() {
    _renderer.Reset(GetComponent<engine::Renderer>());
}

void MaterialChanger::Change(int presetIndex) {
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

void TextChanger::Awake() {
    _text.Reset(GetComponent<engine::ui::Text>());
}

void TextChanger::Change(int index) {
    // An index outside TextArray leaves the present text as it is.
    if (index < 0 || index >= static_cast<int>(TextArray.size())) return;
    if (auto* text = _text.Get()) text->SetText(TextArray[static_cast<size_t>(index)]);
}

void TextChanger::RegisterType() {
    engine::meta::Class<TextChanger>("TextChanger")
        .Base<engine::Component>()
        .Field("TextArray", &TextChanger::TextArray)
        .Method("Change", &TextChanger::Change);
}

void HideLevelObjects::Start() {
    _rendererWraps.clear();
    // Empty slots in the designer's list are dropped; the curve's value at 0 is then applied as
    // the starting look.
    for (auto& r : _renderers)
        if (r) _rendererWraps.push_back(r);
    SetProgress(0.0f);
}

void HideLevelObjects::SetProgress(float x) {
    _progress = x;
    float value = _hideCurve.Evaluate(x);
    for (auto& ref : _rendererWraps) {
        auto* renderer = ref.Get();
        if (!renderer) continue;
        engine::MaterialPropertyBlock block;
        // The present block is read back first, so overrides from elsewhere, such as a preset's
        // colours, survive; setting a fresh block would drop them.
        renderer->GetPropertyBlock(block);
        block.SetFloat(_hideMatPropName, value);
        renderer->SetPropertyBlock(block);
    }
}

void HideLevelObjects::HideObjects(float delay) {
    // A request on an inactive or disabled component is dropped, not kept for later.
    if (IsActiveAndEnabled()) engine::StartRoutine(this, HideAfter(delay));
}

engine::Routine HideLevelObjects::HideAfter(float delay) {
    co_await engine::WaitForSeconds(delay);
    // A tween from an earlier request runs on through the wait and is stopped here; progress then
    // starts again from 0, which the getter below hands to the new tween.
    _tween.Kill();
    _progress = 0.0f;
    // Linear easing leaves the shape to _hideCurve: halfway through _hideDuration x is 0.5, and
    // the renderers get the curve's value at 0.5.
    _tween = engine::Tweens::To(
                 this, [this] { return _progress; }, [this](float x) { SetProgress(x); }, 1.0f, _hideDuration)
                 .SetEase(engine::Ease::Linear)
                 .OnComplete([this] {
                     if (!_deactivateWhenHidded) return;
                     // Deactivates the object of each renderer, which need not be the one this
                     // component sits on.
                     for (auto& ref : _rendererWraps)
                         if (auto* renderer = ref.Get()) renderer->gameObject()->SetActive(false);
                 });
}

void HideLevelObjects::RegisterType() {
    engine::meta::Class<HideLevelObjects>("HideLevelObjects")
        .Base<engine::Component>()
        .Field("_hideMatPropName", &HideLevelObjects::_hideMatPropName)
        .Field("_renderers", &HideLevelObjects::_renderers)
        .Field("_hideCurve", &HideLevelObjects::_hideCurve)
        .Field("_hideDuration", &HideLevelObjects::_hideDuration)
        .Field("_deactivateWhenHidded", &HideLevelObjects::_deactivateWhenHidded)
        .Method("HideObjects", &HideLevelObjects::HideObjects);
}

void EventGameObject::RegisterType() {
    engine::meta::Class<EventGameObject>("EventGameObject")
        .Base<engine::Component>()
        .Field("OnStartEvent", &EventGameObject::OnStartEvent)
        .Field("OnEnableEvent", &EventGameObject::OnEnableEvent)
        .Field("OnDisableEvent", &EventGameObject::OnDisableEvent);
}

void DisableEventHandler::DisableEvent() {
    gameObject()->SetActive(false);
}

void DisableEventHandler::RegisterType() {
    engine::meta::Class<DisableEventHandler>("DisableEventHandler")
        .Base<engine::Component>()
        .Method("DisableEvent", &DisableEventHandler::DisableEvent);
}

}  // namespace game
