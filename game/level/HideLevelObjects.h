/*
 * Declares a component with one public action, HideObjects; the routine, the tween and SetProgress
 * behind it share _progress and the renderer list.
 */
#pragma once
// Fades level objects out through a float material property, then maybe turns them off.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

#include <string>
#include <vector>

namespace game {

class HideLevelObjects : public engine::Component {
public:
    const char* TypeName() const override { return "HideLevelObjects"; }
    static void RegisterType();

    void HideObjects(float delay);

protected:
    void Start() override;

private:
    engine::Routine HideAfter(float delay);
    void SetProgress(float x);

    std::string _hideMatPropName = "_Dither";
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    engine::AnimationCurve _hideCurve;
    float _hideDuration = 1.0f;
    bool _deactivateWhenHidded = false;
    // The non-empty entries of _renderers, gathered in Start; the fade works on this list alone.
    std::vector<engine::Ref<engine::Renderer>> _rendererWraps;
    engine::Tween _tween;
    // Tween position and curve input, not the value the material receives.
    float _progress = 0.0f;
};

}  // namespace game
