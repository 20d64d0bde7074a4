/*
 * Turns one request to show or hide into three effects: a boolean on the animator, a fade of the
 * listed controls and an event for subscribers. CinematicScene makes the request when a scene
 * starts and again when it ends with no other scene running. The skip button takes the way back:
 * it stops the running scene, and that scene's release asks the bars to leave.
 */
#include "game/level/CinematicBars.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/level/CinematicScene.h"

#include <fmt/format.h>

namespace game {

CinematicBars::~CinematicBars() = default;

// Static and created on first use, so listeners can subscribe before any bars exist and stay
// subscribed across instances.
engine::Event<bool>& CinematicBars::BarsChanged() {
    static engine::Event<bool> changed;
    return changed;
}

void CinematicBars::Init() {
    _animator.Reset(GetComponent<engine::Animator>());
    if (auto* animator = _animator.Get()) animator->SetEnabled(false);
}

// A missing animator costs only the slide: the controls still fade and the event still fires.
// Repeated values are not filtered, so asking twice for the same state restarts the fades and
// calls the listeners again.
void CinematicBars::SetActiveBars(bool value) {
    _shown = value;
    auto* animator = _animator.Get();
    if (!animator) {
        if (!_warned) engine::Log::Warning("Cinematic bars '{}': no animation controller to slide them", gameObject()->Name());
        _warned = true;
    } else {
        if (!animator->Enabled()) animator->SetEnabled(true);
        animator->SetBool(_AnimatorParameter, value);
    }
    FadeControls(value);
    BarsChanged().Invoke(value);
}

void CinematicBars::SkipCutScene() {
    CinematicScene::SkipRunning();
}

void CinematicBars::FadeControls(bool hide) {
    // Fades still under way are killed first, or two tweens would pull the same alpha in opposite
    // directions.
    for (auto& fade : _fades) fade.Kill();
    _fades.clear();
    for (auto& ref : _hideWhileShown) {
        auto* control = ref.Get();
        if (!control) continue;
        auto* group = control->GetComponent<engine::ui::CanvasGroup>();
        // The group is added on first use, so a listed control needs none in the scene file.
        if (!group) group = control->AddComponent<engine::ui::CanvasGroup>();
        // No taps on a control on its way out; back on only once it is fully there again.
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        // The tween can outlive the control, so its callbacks go through a reference: once the
        // group is gone the getter reads 0 and the setter does nothing.
        engine::Ref<engine::ui::CanvasGroup> g(group);
        auto fade = engine::Tweens::To(
            group, [g] { return g ? g->Alpha() : 0.0f; },
            [g](float a) {
                if (auto* cg = g.Get()) cg->SetAlpha(a);
            },
            hide ? 0.0f : 1.0f, _controlsFade);
        fade.SetEase(engine::Ease::InOutCubic);
        // Only a fade back in restores taps; after a fade out the group stays switched off.
        if (!hide)
            fade.OnComplete([g] {
                if (auto* cg = g.Get()) {
                    cg->SetInteractable(true);
                    cg->SetBlocksRaycasts(true);
                }
            });
        _fades.push_back(std::move(fade));
    }
}

// Each check needs the one before it, so at most one problem is reported per run.
void CinematicBars::CheckFields(std::vector<engine::FieldProblem>& out) const {
    auto* animator = GetComponent<engine::Animator>();
    if (!animator) {
        out.push_back({gameObject(), "CinematicBars", "needs an Animator on the same object to slide the bars"});
        return;
    }
    if (_AnimatorParameter.empty()) {
        out.push_back({gameObject(), "CinematicBars._AnimatorParameter", "names no parameter"});
        return;
    }
    const auto& controller = animator->Controller();
    if (!controller) {
        out.push_back({gameObject(), "Animator._controller", "the bars' animator has no controller"});
        return;
    }
    for (const auto& p : controller->parameters)
        if (p.name == _AnimatorParameter) {
            if (p.type != engine::AnimatorParameterType::Bool)
                out.push_back({gameObject(), "CinematicBars._AnimatorParameter",
                               fmt::format("'{}' is not a Bool parameter of the bars' controller", _AnimatorParameter)});
            return;
        }
    out.push_back({gameObject(), "CinematicBars._AnimatorParameter",
                   fmt::format("the bars' controller has no parameter '{}'", _AnimatorParameter)});
}

void CinematicBars::RegisterType() {
    engine::meta::Class<CinematicBars>("CinematicBars")
        .Base<engine::Component>()
        .Field("_AnimatorParameter", &CinematicBars::_AnimatorParameter)
        .Field("_hideWhileShown", &CinematicBars::_hideWhileShown)
        .Field("_controlsFade", &CinematicBars::_controlsFade)
        .Method("SetActiveBars", &CinematicBars::SetActiveBars)
        .Method("SkipCutScene", &CinematicBars::SkipCutScene);
}

}  // namespace game
