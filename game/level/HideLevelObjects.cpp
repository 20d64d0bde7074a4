/*
 * Drives a float material property on a set of renderers from 0 to 1 progress, shaped by a curve.
 * Start collects the renderers and applies the look at progress 0. HideObjects then waits, runs a
 * tween that calls SetProgress at each step, and may deactivate the objects at the end.
 */
#include "game/level/HideLevelObjects.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Material.h"
#include "engine/routine/WaitInstruction.h"
#include "engine/tween/Tweens.h"

namespace game {

void HideLevelObjects::Start() {
    _rendererWraps.clear();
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
        // The existing block is read first so that other overrides in it are written back along
        // with the new value.
        renderer->GetPropertyBlock(block);
        block.SetFloat(_hideMatPropName, value);
        renderer->SetPropertyBlock(block);
    }
}

void HideLevelObjects::HideObjects(float delay) {
    if (IsActiveAndEnabled()) engine::StartRoutine(this, HideAfter(delay));
}

engine::Routine HideLevelObjects::HideAfter(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Stops a fade still running from an earlier call, so two tweens never drive _progress
    // together; the new one starts from 0.
    _tween.Kill();
    _progress = 0.0f;
    _tween = engine::Tweens::To(
                 this, [this] { return _progress; }, [this](float x) { SetProgress(x); }, 1.0f, _hideDuration)
                 .SetEase(engine::Ease::Linear)
                 .OnComplete([this] {
                     // Read when the fade ends, not when it starts.
                     if (!_deactivateWhenHidded) return;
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

}  // namespace game
