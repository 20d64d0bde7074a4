/*
 * Gives the steps null-tolerant access to the HUD, its hand and the inventory bar. Each helper
 * looks its presenter up again on every call and keeps no pointer, so a HUD that is replaced or
 * absent between calls does no harm: the gesture and label helpers then simply do nothing.
 */
#include "game/tutorial/StepSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/inventory/UIInventory.h"
#include "game/level/LevelCamera.h"
#include "game/menus/HUD.h"
#include "game/tutorial/UITutorialFingers.h"

namespace game::TutorialSteps {

HUD* Hud() {
    return HUD::Current();
}

UITutorialFingers* Fingers() {
    auto* hud = Hud();
    return hud ? dynamic_cast<UITutorialFingers*>(hud->TutorialFingers()) : nullptr;
}

// The current bar wins; the HUD's own reference is the fallback when none is current.
UIInventory* Bar() {
    if (auto* bar = UIInventory::Current()) return bar;
    auto* hud = Hud();
    return hud ? dynamic_cast<UIInventory*>(hud->Inventory()) : nullptr;
}

engine::Vector3 ScreenPositionOf(engine::Vector3 world) {
    auto* levelCamera = LevelCamera::Instance();
    auto* camera = levelCamera ? levelCamera->GetCamera() : nullptr;
    if (!camera) return world;
    engine::Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y, 0.0f};
}

engine::Vector3 ScreenPositionOf(const engine::Transform* transform) {
    // A null transform gives the origin, which is not projected.
    return transform ? ScreenPositionOf(transform->Position()) : engine::Vector3(0.0f);
}

void PointHandAt(engine::Vector3 p, float rotation) {
    if (auto* f = Fingers()) {
        // Placed before it is shown, so the hand does not appear at its previous spot.
        f->SetArrowAnimatedPosition({p.x, p.y}, rotation);
        f->SetArrowAnimated(true);
    }
}

void SweepHand(engine::Vector3 a, engine::Vector3 b) {
    if (auto* f = Fingers()) {
        // Starting a path does not show the hand, and the path advances only while the hand is
        // active.
        f->SetArrowStatic(true);
        f->SetArrowStaticAnimateFromTo(a, b, 1.0f);
    }
}

void HideHands() {
    if (auto* f = Fingers()) {
        f->SetArrowStatic(false);
        f->SetArrowAnimated(false);
    }
}

void ShowTapToContinue(bool show) {
    if (auto* hud = Hud())
        for (auto& label : hud->TapToContinueText())
            if (auto* go = label.Get()) go->SetActive(show);
}

bool ShouldSkip(bool targetEnabled, bool targetActiveInHierarchy, bool checkIfEnabled, bool checkIfActiveInHierarchy) {
    // Each condition counts only when its check is on: a disabled target with checkIfEnabled false
    // is not skipped for that.
    return (checkIfEnabled && !targetEnabled) || (checkIfActiveInHierarchy && !targetActiveInHierarchy);
}

}  // namespace game::TutorialSteps
