/*
 * Two tutorial steps point the hand at a clickable target and let only that target be clicked.
 * Both begin with SkipIfTargetIsOff, which also runs the base start; when it returns true the step
 * has already been completed and the caller must stop. Update then keeps the hand on the target.
 * The constant step does not end itself after that, while the object step listens for the target's
 * click and completes on it.
 */
#include "game/tutorial/ClickSteps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "game/inventory/UIInventory.h"
#include "game/level/Clickable.h"
#include "game/tutorial/UITutorialFingers.h"

namespace game {

using namespace TutorialSteps;

bool TutorialStepConstantClick::SkipIfTargetIsOff() {
    auto* target = Clickable.Get();
    if (!target) engine::Log::Warning("Tutorial step {}: no Clickable, skipped", gameObject()->Path());
    // A missing target settles the result first, so the calls on target are never reached with a
    // null pointer.
    const bool skip = !target || ShouldSkip(target->Enabled, target->gameObject()->ActiveInHierarchy(),
                                            checkIfEnabled, checkIfActiveInHierarchy);
    // The flag goes up before the base start and completion comes after it, so a skipped step
    // still passes through its start. OnEndStep lowers the flag again.
    if (skip) _skipStep = true;
    TutorialStep::StartStep();
    if (skip) CompleteStep();
    return skip;
}

// The hand must point at something a finger can reach: the open item bar folds away from a
// target the camera has brought under it (zoomed in, or turned so it lies low on screen).
void TutorialStepConstantClick::UncoverTarget(engine::Vector3 p) {
    auto* bar = UIInventory::Current();
    // Update calls this every frame, so a bar that is already sliding is left alone instead of
    // being switched again in mid-move.
    if (bar && !bar->IsSliding() && bar->Covers({p.x, p.y})) bar->SwitchInventory(nullptr);
}

void TutorialStepConstantClick::StartStep() {
    if (SkipIfTargetIsOff()) return;
    const engine::Vector3 p = ScreenPositionOf(Clickable->transform());
    PointHandAt(p, 0.0f);
    UncoverTarget(p);
}

void TutorialStepConstantClick::Update() {
    if (auto* target = Clickable.Get())
        if (auto* f = Fingers()) {
            engine::Vector3 p = ScreenPositionOf(target->transform());
            f->SetArrowAnimatedPosition({p.x, p.y}, 0.0f);
            // Repeated each frame, as a turn or zoom of the camera can bring the target under the
            // bar after the start.
            UncoverTarget(p);
        }
}

bool TutorialStepConstantClick::CanClick(const game::Clickable* clickable) const {
    // The null test matters once the target is gone, when a null clickable would otherwise count
    // as a match.
    return clickable && clickable == Clickable.Get();
}

void TutorialStepConstantClick::OnEndStep() {
    HideHands();
    _skipStep = false;
}

void TutorialStepObjectClick::StartStep() {
    if (SkipIfTargetIsOff()) return;
    const engine::Vector3 p = ScreenPositionOf(Clickable->transform());
    PointHandAt(p, 0.0f);
    UncoverTarget(p);
    // Clickable can be used directly here, because a missing target has already made the check at
    // the top return.
    _clicked.Listen(Clickable.Get(), Clickable->OnClick, this, [this] { CompleteStep(); });
}

void TutorialStepObjectClick::OnBackButtonClick() {
    // The back key presses the target on the player's behalf and does not complete the step
    // itself; that is left to the click listener.
    if (auto* target = Clickable.Get()) target->Click();
}

void TutorialStepObjectClick::OnEndStep() {
    // The listener goes before the shared clean-up, so a later click on the same target cannot
    // complete a step that has ended.
    _clicked.Reset();
    TutorialStepConstantClick::OnEndStep();
}

void TutorialStepConstantClick::RegisterType() {
    engine::meta::Class<TutorialStepConstantClick>("TutorialStepConstantClick")
        .Base<TutorialStep>()
        .Field("Clickable", &TutorialStepConstantClick::Clickable)
        .Field("checkIfEnabled", &TutorialStepConstantClick::checkIfEnabled)
        .Field("checkIfActiveInHierarchy", &TutorialStepConstantClick::checkIfActiveInHierarchy);
}

void TutorialStepObjectClick::RegisterType() {
    // This step adds no fields of its own; the target and its two checks are registered by the
    // base class.
    engine::meta::Class<TutorialStepObjectClick>("TutorialStepObjectClick").Base<TutorialStepConstantClick>();
}

}  // namespace game
